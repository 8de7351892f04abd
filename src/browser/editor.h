#pragma once
// The record editor and the bulk rating adjustment.
#include <cstdint>

void EDITOI();
void MULTIATTRIBUTE(int16_t operation, int16_t minimum, int16_t maximum);
void MULTIATTRIBLIMIT(int16_t* minimum, int16_t* maximum);
