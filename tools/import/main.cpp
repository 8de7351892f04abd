// rinktool-import: brings the values of an exported list, edited in a spreadsheet, back
// into the league.
#include "db/program_arguments.h"
#include "import/import.h"

int main(int argc, char** argv) {
  return rinkimport::runImport(PROGRAMARGUMENTS(argc, argv));
}
