#pragma once
// The schedule browser: one date at a time beside a month calendar.
#include <cstdint>

extern int16_t MONTH;  // shown month, 0 until the first visit chooses a date
extern int16_t DAY;

void SCHEDULE();
const uint8_t* FINDSCHEDULE();
void PUTSCHEDULE();
void SCHEDULEHELP();  // F1 and ? on the schedule
