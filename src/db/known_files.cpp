#include "db/known_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace {
std::map<std::string, DISKSTATE>& known() {
  static std::map<std::string, DISKSTATE> states;
  return states;
}
}  // namespace

DISKSTATE READDISKSTATE(const std::string& name) {
  DISKSTATE state;
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a pipe never waits
  if (fd < 0) return state;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    state.REGULAR = true;
    uint8_t buffer[65536];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) state.REGULAR = false;  // unreadable: not what was loaded
      if (n <= 0) break;
      state.BYTES.insert(state.BYTES.end(), buffer, buffer + n);
    }
  }
  close(fd);
  return state;
}

void NOTEKNOWN(const std::string& name, DISKSTATE state) { known()[name] = std::move(state); }

void NOTEKNOWN(const std::string& name, const uint8_t* bytes, size_t length) {
  DISKSTATE state;
  state.REGULAR = true;
  state.BYTES.assign(bytes, bytes + length);
  NOTEKNOWN(name, std::move(state));
}

const DISKSTATE* KNOWNSTATE(const std::string& name) {
  auto it = known().find(name);
  return it == known().end() ? nullptr : &it->second;
}

void FORGETKNOWN() { known().clear(); }
