#pragma once
// The line editor screen.
#include <cstdint>

extern int16_t LEDITX;
extern int16_t LEDITY;
extern int16_t LEDITMODE;
extern const uint8_t LINEDATA2[51][5];

void LINEEDITOR();
