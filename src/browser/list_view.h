#pragma once
// The list screen and list output.
#include <cstdint>

void SHOWFULLLIST();
void SHOWONE(int16_t cursorRow);
void CURSORLINEON();
void CURSORLINEOFF();
void SHOWONETEAM();
void SHOWONEPLAYER();
