#include "browser/list_output.h"

#include <cstdio>
#include <memory>
#include <string>

#include "browser/list_view.h"
#include "browser/printer.h"
#include "console/console.h"
#include "console/input.h"
#include "db/file_system.h"

namespace {

void report(const char* format, const std::string& name) {
  char text[160];
  std::snprintf(text, sizeof text, format, name.c_str());
  WAITMESSAGE(text);
}

// Writes every entry through the line writer while PRINTTERI is set.
bool writeTo(FILE* stream) {
  // A pipe whose reader has gone, or a file past the size limit (ulimit -f), must give a
  // write error, not end the program.
  QuietWriteFailures quiet;
  PRINTTERI = stream;
  SHOWFULLLIST();
  PRINTTERI = nullptr;
  const bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
  return ok;
}

}  // namespace

void WRITELIST() {
  char buffer[100] = "PRN";
  GETSTRING("Output to", buffer, 40);  // Esc keeps the proposed name
  const std::string name = buffer;

  if (ISPRINTERNAME(name)) {
    PrinterPipe printer;
    if (!printer.stream()) {
      report("Couldn't open '%s' for writing", name);
    } else {
      bool written = writeTo(printer.stream());
      if (!printer.finish() || !written) report("Write error on file '%s'", name);
    }
  } else {
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) {
      report("Couldn't open '%s' for writing", name);
    } else {
      bool written = writeTo(file);
      if (std::fclose(file) != 0) written = false;
      if (!written) report("Write error on file '%s'", name);
    }
  }
  SHOWFULLLIST();
}
