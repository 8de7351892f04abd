#pragma once
// The shown date and the search of the schedule file for its games.
#include <cstdint>
#include <vector>

extern int16_t MONTH;  // shown month, 0 until the first visit picks one; the keys move it
extern int16_t DAY;    // shown day of MONTH; the schedule screen's keys move it

const uint8_t* FINDSCHEDULE();
// The games of the date MONTH/DAY as the schedule screen lists them: from FINDSCHEDULE's
// record to the end of the table, every record of that date, in file order.
std::vector<const uint8_t*> GAMESOFDATE();
