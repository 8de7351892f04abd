#pragma once
// Typed access to record values, with the Changes difference against the snapshot. The
// statistics computed from them (ratios, averages, points) are above, in stats/derived.h;
// nothing here calls them.
#include <cstdint>

#include "db/bytes.h"  // PUTWORDI, PERCENT3

// Whether a value of this record shows its change: Changes mode on (the FLAG bit) and the
// snapshot's record given.
bool CHANGESON(const uint8_t* old);

// The signed word at offset, minus the old record's word in Changes mode (old not null).
int16_t WORDI(const uint8_t* record, const uint8_t* old, int16_t offset);
// The byte at offset (0..255); in Changes mode minus the old record's byte, a signed change
// (-255..255): a fall of 2 is -2.
int16_t BYTEI(const uint8_t* record, const uint8_t* old, int16_t offset);
// 5 x ATTTABLE[offset] + 25.
int16_t RATING(int16_t offset);
