#pragma once
// Calendar arithmetic and the month grid of the schedule screen.
#include <cstdint>

extern const char* const MONTHS[12];
extern int16_t MONTHLEN[12];
extern const char* const WEEKDAYS[7];

int16_t GETWEEKDAY(int16_t day, int16_t month, int16_t year);  // 0 Monday .. 6 Sunday
void CALENDER(int16_t month, int16_t year);
void CALDAY(const uint8_t* record, int16_t day);
