#pragma once
// Plain little-endian access to record bytes and the ratio rule of the stored percentages.
#include <cstdint>

inline uint16_t GETU16(const uint8_t* record, int offset) {
  return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}
inline int16_t GETI16(const uint8_t* record, int offset) {
  return static_cast<int16_t>(GETU16(record, offset));
}

// Stores value as a little-endian word.
inline void PUTWORDI(uint8_t* record, int16_t offset, int16_t value) {
  record[offset] = static_cast<uint8_t>(value & 0xFF);
  record[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

// The ratio rule of the per-mille values that the game's files store (the save percentage):
// R(n, d) = (1000 n + (d + 1) / 2) / d in 32-bit arithmetic, 0 for d = 0, cut to 16 bits.
inline int16_t STOREDRATIO(int16_t numerator, int16_t denominator) {
  if (denominator == 0) return 0;
  int32_t n = numerator, d = denominator;
  return static_cast<int16_t>((1000 * n + (d + 1) / 2) / d);
}

// The per-mille ratio of two words of one record, without Changes; 1000 - r when inverted.
inline int16_t PERCENT3(const uint8_t* record, uint16_t denominatorOffset,
                        uint16_t numeratorOffset, int16_t invert) {
  int16_t r = STOREDRATIO(GETI16(record, numeratorOffset), GETI16(record, denominatorOffset));
  return invert ? static_cast<int16_t>(1000 - r) : r;
}
