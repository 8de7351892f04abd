#pragma once
// Calendar arithmetic and the month grid of the schedule screen.
#include <cstdint>

extern const char* const MONTHS[12];    // constant: the months' names, January first
extern int16_t MONTHLEN[12];            // days per month; GETWEEKDAY rewrites February for the year
extern const char* const WEEKDAYS[7];  // constant: the days' names, Monday first

int16_t GETWEEKDAY(int16_t day, int16_t month, int16_t year);  // 0 Monday .. 6 Sunday
void CALENDER(int16_t month, int16_t year);
void CALDAY(const uint8_t* record, int16_t day);
// The day whose cell of the month grid CALENDER draws holds the screen cell (column, row,
// 1-based), or 0: a blank cell, the weekdays' row, outside the grid.
int16_t CALENDARDAYAT(int16_t column, int16_t row, int16_t month, int16_t year);
