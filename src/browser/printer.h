#pragma once
// The printer: list output named "PRN" is piped to lpr (or lp), started without a shell, on
// POSIX systems, and goes to the PRN device on Windows, as it did under DOS.
#include <cstdio>
#include <string>

// True for the printer's name, in any case.
bool ISPRINTERNAME(const std::string& name);

class PrinterPipe {
 public:
  // Starts the first print command found; stream() is null when none could be started.
  PrinterPipe();
  ~PrinterPipe();
  PrinterPipe(const PrinterPipe&) = delete;
  PrinterPipe& operator=(const PrinterPipe&) = delete;
  FILE* stream() const { return stream_; }
  // Closes the pipe and waits for the command; true when every byte was written and
  // the command succeeded.
  bool finish();

 private:
  FILE* stream_ = nullptr;
  int pid_ = -1;
};
