// List output: the shown list to a file or to the printer. The league's own files are never
// written, an existing file is replaced only when the user says so, and neither a named pipe
// nor a print command that does not end can hold the program.
#include "browser/list_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/list_view.h"
#include "browser/printer.h"
#include "console/console.h"
#include "console/formatted.h"
#include "console/input.h"
#include "db/file_layer.h"
#include "db/output_guard.h"
#include "stats/lists.h"

namespace {

void report(const char* format, const std::string& name) { WAITMESSAGE(FORMATTED(format, name.c_str()).c_str()); }

// The list as it is written: the header line of the shown page and one line per entry,
// each ended by a line feed.
bool listText(std::string* text) {
  char* data = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&data, &size);
  if (!stream) return false;
  PRINTTERI = stream;
  SHOWFULLLIST();
  PRINTTERI = nullptr;
  const bool ok = std::fclose(stream) == 0;
  if (ok) text->assign(data, size);
  std::free(data);
  return ok;
}

// Opens an output file without waiting: a named pipe with no reader would otherwise hold
// the program for good. Only a regular file or a character device takes the list.
int openTarget(const std::string& name, bool* regular) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    close(fd);
    return -1;
  }
  *regular = S_ISREG(st.st_mode);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// A file past the size limit (ulimit -f) gives a write error, not the program's end.
bool writeAll(int fd, const std::string& text) {
  return WRITEALL(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool toFile(const std::string& name) {
  std::string refusal = GAMEFILEREFUSAL(name);
  if (!refusal.empty()) {
    WAITMESSAGE(refusal.c_str());
    return false;
  }
  struct stat st {};
  if (stat(name.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) {
      report("Couldn't open '%s' for writing", name);
      return false;
    }
    if (S_ISREG(st.st_mode) && !ASK(FORMATTED("File '%s' exists. Overwrite?", name.c_str()).c_str())) return false;
  }
  bool regular = false;
  const int fd = openTarget(name, &regular);
  if (fd < 0) {
    report("Couldn't open '%s' for writing", name);
    return false;
  }
  // The name may have been turned into a link to a game file since it was checked.
  refusal = GAMEFILEREFUSAL(name, ".", fd);
  if (!refusal.empty()) {
    close(fd);
    WAITMESSAGE(refusal.c_str());
    return false;
  }
  std::string text;
  bool written = listText(&text) && (!regular || ftruncate(fd, 0) == 0) && writeAll(fd, text);
  if (close(fd) != 0) written = false;
  if (!written) report("Write error on file '%s'", name);
  return written;
}

bool toPrinter(const std::string& name) {
  std::string text;
  if (!listText(&text)) {
    report("Write error on file '%s'", name);
    return false;
  }
  MESSAGE("Printing (Esc stops)");
  switch (PRINTTEXT(text)) {
    case PrintOutcome::PRINTED:
      return true;
    case PrintOutcome::NOTSTARTED:
      report("Couldn't open '%s' for writing", name);
      return false;
    case PrintOutcome::FAILED:
      break;
  }
  report("Write error on file '%s'", name);
  return false;
}

}  // namespace

bool WRITELIST() {
  char buffer[100] = "PRN";
  bool escaped = false;
  GETSTRING("Output to", buffer, 40, &escaped);
  if (escaped) {
    SHOWFULLLIST();
    return false;
  }
  const std::string name = buffer;
  const bool written = ISPRINTERNAME(name) ? toPrinter(name) : toFile(name);
  SHOWFULLLIST();
  if (!written) return false;
  SETPOSITION(1, 1);
  CENTER(FORMATTED("List written to '%s' (%d lines)", name.c_str(), PLAYERLISTLINES + 1).c_str());
  return true;
}
