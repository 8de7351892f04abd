#pragma once
// The main loop and its list-screen globals.
#include <cstdint>

extern int16_t SCREENYORIGIN;  // list rows start at screen row SCREENYORIGIN + 2

void EVENT();
void CURSOREND();
void CHECKCURSOREND();
