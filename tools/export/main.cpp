// rinktool-export: every list of the editor from the command line, as text, CSV or JSON.
#include "db/program_arguments.h"
#include "db/standard_streams.h"
#include "export/export.h"

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  return rinkexport::runExport(PROGRAMARGUMENTS(argc, argv));
}
