#pragma once
// The schedule browser: one date at a time beside a month calendar.
void SCHEDULE();
void PUTSCHEDULE();
void SCHEDULEHELP();  // F1 and ? on the schedule
