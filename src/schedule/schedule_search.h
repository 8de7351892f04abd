#pragma once
// The shown date and the search of the schedule file for its games.
#include <cstdint>

extern int16_t MONTH;  // shown month, 0 until the first visit chooses a date
extern int16_t DAY;

const uint8_t* FINDSCHEDULE();
