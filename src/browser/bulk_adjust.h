#pragma once
// The bulk rating adjustment of the listed players, within a range.
#include <cstdint>

constexpr int16_t RATINGSPAGE = 1;  // the page of a player or goalie list the adjustment works on

void MULTIATTRIBUTE(int16_t operation, int16_t minimum, int16_t maximum);
void MULTIATTRIBLIMIT(int16_t* minimum, int16_t* maximum);
