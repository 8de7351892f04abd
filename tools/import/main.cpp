// rinktool-import: brings the values of an exported list, edited in a spreadsheet, back
// into the league.
#include "import/import.h"

int main(int argc, char** argv) {
  return rinkimport::runImport(std::vector<std::string>(argv + 1, argv + argc));
}
