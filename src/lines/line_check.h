#pragma once
// The line block's constant tables and the line check.
#include <cstdint>

extern const char* const LINETEXT1[13];
extern const uint8_t LINEDATA1[53];

void CHECKLINES(int16_t team);  // a team index, or -1 for every team
int16_t CHECKSAMES(const uint8_t* teamRecord, int16_t offset, int16_t count);
