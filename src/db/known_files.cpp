#include "db/known_files.h"

#include <cstdint>
#include <map>

#include "db/file_system.h"

namespace {
std::map<std::string, DISKSTATE>& known() {
  static std::map<std::string, DISKSTATE> states;
  return states;
}
}  // namespace

DISKSTATE READDISKSTATE(const std::string& name) {
  DISKSTATE state;
  // Anything but a whole regular file (missing, a folder or pipe, unreadable) is not what
  // was loaded.
  state.REGULAR = READWHOLEFILE(name, SIZE_MAX, &state.BYTES) == ReadOutcome::READ;
  if (!state.REGULAR) state.BYTES.clear();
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
