#pragma once
// The list screen and list output.
#include <cstdint>

extern int16_t SCREENYORIGIN;  // list rows start at screen row SCREENYORIGIN + 2

void SHOWFULLLIST();
void SHOWONE(int16_t cursorRow);
void CURSORLINEON();
void CURSORLINEOFF();

struct LISTENTRY;
// For the row renderers: puts the cursor at the start of screen row PLAYERCURSORY and
// returns the entry shown there, or null after blanking a row past the end of the list.
const LISTENTRY* BEGINROW();
