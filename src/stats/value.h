#pragma once
// Typed access to record values, with the Changes difference against the snapshot.
#include <cstdint>

#include "db/bytes.h"  // PUTWORDI, PERCENT3

// The signed word at offset, minus the old record's word in Changes mode (old not null).
int16_t WORDI(const uint8_t* record, const uint8_t* old, int16_t offset);
// The byte at offset, minus the old record's byte in Changes mode, modulo 256.
uint8_t BYTEI(const uint8_t* record, const uint8_t* old, int16_t offset);
// 5 x ATTTABLE[offset] + 25.
int16_t RATING(int16_t offset);
// Per-mille ratio numerator/denominator of the record; 1000 - r when inverted outside
// Changes mode; in Changes mode the change of the plain ratio against the old record.
int16_t PERCENT(const uint8_t* record, const uint8_t* old, uint16_t denominatorOffset,
                uint16_t numeratorOffset, int16_t invert);
// results[k] = R(numerator, denominator) of records[k], k = 0..3.
void PERCENT2(int16_t* r1, int16_t* r2, int16_t* r3, int16_t* r4, const uint8_t* a,
              const uint8_t* b, const uint8_t* c, const uint8_t* d, uint16_t numeratorOffset,
              uint16_t denominatorOffset);
