// The printer on Windows: the PRN device, as under DOS (the printer shared or mapped as
// LPT1).
#include "browser/printer.h"

PrinterPipe::PrinterPipe() { stream_ = std::fopen("PRN", "wb"); }

bool PrinterPipe::finish() {
  if (!stream_) return false;
  bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  return ok;
}

PrinterPipe::~PrinterPipe() {
  if (stream_) finish();
}
