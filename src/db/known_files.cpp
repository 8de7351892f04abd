/*
 * Remembers, per file name, the size, hash and time last noted, in one map shared by the whole
 * process; JOURNALIDENTITY builds the journal's file identities from it.
 */
#include "db/known_files.h"

#include <cstdint>
#include <map>
#include <vector>

#include "db/os_files.h"

namespace {
std::map<std::string, DISKSTATE>& known() {
  static std::map<std::string, DISKSTATE> states;
  return states;
}
}  // namespace

uint64_t HASHBYTES(const uint8_t* bytes, size_t length) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < length; ++i) {
    // XOR comes before the multiply, as FNV-1a requires; another order would make journals left by
    // earlier runs compare as changed.
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

DISKSTATE STATEOFBYTES(const uint8_t* bytes, size_t length) {
  DISKSTATE state;
  state.REGULAR = true;
  state.SIZE = length;
  state.HASH = HASHBYTES(bytes, length);
  return state;
}

DISKSTATE READDISKSTATE(const std::string& name) {
  // Anything but a whole regular file (missing, a folder or pipe, unreadable) is not what
  // was loaded.
  std::vector<uint8_t> bytes;
  if (READWHOLEFILE(name, SIZE_MAX, &bytes) != ReadOutcome::READ) return {};
  DISKSTATE state = STATEOFBYTES(bytes.data(), bytes.size());
  MODIFICATIONTIME(name, &state.MODIFIED);
  return state;
}

void NOTEKNOWN(const std::string& name, DISKSTATE state) { known()[name] = state; }

void NOTEKNOWN(const std::string& name, const uint8_t* bytes, size_t length) {
  DISKSTATE state = STATEOFBYTES(bytes, length);
  MODIFICATIONTIME(name, &state.MODIFIED);
  NOTEKNOWN(name, state);
}

const DISKSTATE* KNOWNSTATE(const std::string& name) {
  auto it = known().find(name);
  // The pointer leads into the map: noting the same name again changes what it shows, and
  // FORGETKNOWN leaves it dangling.
  return it == known().end() ? nullptr : &it->second;
}

void FORGETKNOWN() { known().clear(); }
