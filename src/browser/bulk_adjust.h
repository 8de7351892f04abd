#pragma once
// The bulk rating adjustment of the listed players, within a range.
#include <cstdint>

void MULTIATTRIBUTE(int16_t operation, int16_t minimum, int16_t maximum);
void MULTIATTRIBLIMIT(int16_t* minimum, int16_t* maximum);
