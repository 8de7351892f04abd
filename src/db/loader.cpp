// Reading one game file whole into a table image.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "console/console.h"
#include "console/formatted.h"
#include "db/files.h"
#include "db/game_folder.h"
#include "db/loader.h"
#include "db/tables.h"

namespace {


// Reads exactly length bytes; false on an error or an early end of file.
bool readWhole(int fd, uint8_t* into, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = read(fd, into + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

uint8_t* loadOpen(int fd, const std::string& name, std::string* error) {
  struct stat st;
  // Only a regular file is a game file: a folder cannot be read, and a pipe or device
  // has no length (and could block the start for ever).
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = FORMATTED("Couldn't open '%s'", GAMEFOLDERPATH(name).c_str());
    return nullptr;
  }
  const off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0 || lseek(fd, 0, SEEK_SET) != 0) {
    *error = FORMATTED("Couldn't read '%s'", GAMEFOLDERPATH(name).c_str());
    return nullptr;
  }
  // The length prefix and the image size are 16 bits wide.
  if (static_cast<unsigned long long>(end) > MAXFILELENGTH) {
    *error = FORMATTED("File '%s' is too large", GAMEFOLDERPATH(name).c_str());
    return nullptr;
  }
  const size_t length = static_cast<size_t>(end);
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    *error = FORMATTED("No memory for '%s'", GAMEFOLDERPATH(name).c_str());
    return nullptr;
  }
  // A short read would leave zeros where the file has data, and saving would then
  // write them back: refuse it.
  if (!readWhole(fd, bytes.data(), length)) {
    *error = FORMATTED("Couldn't read '%s'", GAMEFOLDERPATH(name).c_str());
    return nullptr;
  }
  uint8_t* table = NEWTABLE(bytes);
  if (!table) *error = FORMATTED("No memory for '%s'", GAMEFOLDERPATH(name).c_str());
  return table;
}

}  // namespace

uint8_t* LOADTABLE(const char* name, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  const std::string path = GAMEFILENAME(name);
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = FORMATTED("Couldn't open '%s'", GAMEFOLDERPATH(path).c_str());
    return nullptr;
  }
  uint8_t* table = loadOpen(fd, path, error);
  close(fd);
  if (table) NOTEFILENAME(name, path);
  return table;
}

uint8_t* LOAD(const char* name, int16_t optional) {
  std::string error;
  uint8_t* table = LOADTABLE(name, &error);
  if (!table && !optional) {
    ENDSCREEN();
    std::fprintf(stderr, "%s\n", error.c_str());
    std::exit(1);
  }
  return table;
}
