// rinktool-export: every list of the editor from the command line, as text, CSV or JSON.
#include "db/standard_streams.h"
#include "export/export.h"

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  return rinkexport::runExport(std::vector<std::string>(argv + 1, argv + argc));
}
