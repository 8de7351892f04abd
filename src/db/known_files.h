#pragma once
// What each file a save may replace held when the program last read or wrote it, so that
// a save neither rewrites a file it has not changed nor overwrites, unasked, what another
// program (the game, a second window, a script) wrote meanwhile. Only an identity of each
// file is kept, never a copy of its bytes.
#include <cstddef>
#include <cstdint>
#include <string>

// A 64-bit FNV-1a hash of the bytes: enough to tell a file another program rewrote from
// the one the program knows (a collision by chance is far less likely than a disk error).
uint64_t HASHBYTES(const uint8_t* bytes, size_t length);

struct DISKSTATE {
  bool REGULAR = false;  // false: missing, or not a whole readable regular file
  uint64_t SIZE = 0;
  uint64_t HASH = 0;
  int64_t MODIFIED = 0;  // modification time in nanoseconds, as seen when noted
  // Two states are the same file contents; the time is not compared, since a program that
  // rewrote the same bytes changed nothing that a save could lose.
  bool operator==(const DISKSTATE& other) const {
    return REGULAR == other.REGULAR && SIZE == other.SIZE && HASH == other.HASH;
  }
  // Whether these are contents of the given size and hash.
  bool holds(uint64_t size, uint64_t hash) const { return REGULAR && SIZE == size && HASH == hash; }
  // Whether these are the contents bytes[0, length).
  bool holds(const uint8_t* bytes, size_t length) const {
    return REGULAR && SIZE == length && HASH == HASHBYTES(bytes, length);
  }
};

// The file's state now (its links followed).
DISKSTATE READDISKSTATE(const std::string& name);
// The state of a file that holds bytes[0, length) (the table as loaded or written).
DISKSTATE STATEOFBYTES(const uint8_t* bytes, size_t length);
void NOTEKNOWN(const std::string& name, DISKSTATE state);
void NOTEKNOWN(const std::string& name, const uint8_t* bytes, size_t length);
// The state noted for name, or null when none was noted (a save then asks nothing).
const DISKSTATE* KNOWNSTATE(const std::string& name);
void FORGETKNOWN();
