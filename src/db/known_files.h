#pragma once
// What each file a save may replace held when the program last read or wrote it, so that
// a save neither rewrites a file it has not changed nor overwrites, unasked, what another
// program (the game, a second window, a script) wrote meanwhile.
#include <cstdint>
#include <string>
#include <vector>

struct DISKSTATE {
  bool REGULAR = false;  // false: missing, or not a regular file
  std::vector<uint8_t> BYTES;
  bool operator==(const DISKSTATE&) const = default;
};

// The file's state now (its links followed).
DISKSTATE READDISKSTATE(const std::string& name);
void NOTEKNOWN(const std::string& name, DISKSTATE state);
void NOTEKNOWN(const std::string& name, const uint8_t* bytes, size_t length);
// The state noted for name, or null when none was noted (a save then asks nothing).
const DISKSTATE* KNOWNSTATE(const std::string& name);
void FORGETKNOWN();
