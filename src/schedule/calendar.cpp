/*
 * Works out weekdays, draws a month as a grid of weeks and turns a screen cell back into its day.
 * CALENDER looks up the month's first game record and hands it to CALDAY for each day, which
 * colours the number by that day's games. GETWEEKDAY also sets February in the shared MONTHLEN, so
 * it has to run before a month's length is read.
 */
#include "schedule/calendar.h"

#include "console/console.h"
#include "schedule/schedule_layout.h"
#include "schedule/schedule_search.h"
#include "stats/state.h"

const char* const MONTHS[12] = {"January", "February", "March",     "April",
                                "May",     "June",     "July",      "August",
                                "September", "October", "November", "December"};
int16_t MONTHLEN[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const WEEKDAYS[7] = {"Mon", "Tues", "Wednes", "Thurs", "Fri", "Satur", "Sun"};

namespace {
constexpr int16_t GRIDCOLUMN = 50;
constexpr int16_t HEADERROW = 19;
constexpr int16_t FIRSTWEEKROW = 20;
constexpr int16_t LASTROW = 25;
constexpr char EMPTYCELL[] = "    ";
// A week row is seven cells of four columns: columns 50 to 77.
constexpr char WEEKBLANKS[] = "                            ";
static_assert(sizeof WEEKBLANKS - 1 == 7 * (sizeof EMPTYCELL - 1));

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

int16_t GETWEEKDAY(int16_t day, int16_t month, int16_t year) {
  MONTHLEN[1] = isLeapYear(year) ? 29 : 28;
  // January and February count as months 14 and 15 of the year before, which puts the leap day at
  // the end of the counted year.
  int32_t m = month, y = year;
  if (m <= 2) {
    m += 13;
    y -= 1;
  } else {
    m += 1;
  }
  const int32_t s = y * 36525 / 100 + m * 306001 / 10000 - 693960;
  // A remainder of 0 is a Sunday: 1 October 2000 gives s = 36876, remainder 0, so w is -1 and
  // becomes 6.
  int32_t w = s % 7 - 1;  // weekday of the first of the month
  if (w < 0) w = 6;
  w += (day - 1) % 7;
  if (w > 6) w -= 7;
  if (w < 0) w += 7;  // only for day numbers below 1, which no caller passes
  return static_cast<int16_t>(w);
}

// The month must be 1 to 12, as it indexes MONTHLEN unchecked, and must equal MONTH, which CALDAY
// compares records with.
void CALENDER(int16_t month, int16_t year) {
  const uint8_t* const limit = SCHEDULELIMIT();
  const uint8_t* first = SCHEDULEGAMES();
  while (first < limit && first[GAMEMONTH] != month && first[GAMEMONTH] != SCHEDULEEND)
    first += SCHEDULERECORDSIZE;

  const int16_t leading = GETWEEKDAY(1, month, year);  // also sets February for this year
  const int16_t length = MONTHLEN[month - 1];

  SETPOSITION(GRIDCOLUMN, HEADERROW);
  CPUTS("MON TUE WED THU FRI SAT SUN");

  SETPOSITION(GRIDCOLUMN, FIRSTWEEKROW);
  for (int i = 0; i < leading; ++i) CPUTS(EMPTYCELL);
  int16_t day = 1;
  for (; day <= 7 - leading; ++day) CALDAY(first, day);

  int16_t row = FIRSTWEEKROW;
  while (day <= length) {
    ++row;
    SETPOSITION(GRIDCOLUMN, row);
    CPUTS(WEEKBLANKS);
    SETPOSITION(GRIDCOLUMN, row);
    for (int cell = 0; cell < 7; ++cell, ++day) {
      if (day <= length) {
        CALDAY(first, day);
      } else {
        // CALDAY leaves its last colours set, so without this the blanks could carry the chosen
        // day's background.
        SETCOLOR(7, 0);
        CPUTS(EMPTYCELL);
      }
    }
  }

  // Blank the rows of a longer month drawn before, all 28 columns of them.
  SETCOLOR(7, 0);
  for (++row; row <= LASTROW; ++row) {
    SETPOSITION(GRIDCOLUMN, row);
    CPUTS(WEEKBLANKS);
  }
}

int16_t CALENDARDAYAT(int16_t column, int16_t row, int16_t month, int16_t year) {
  const int cellWidth = sizeof EMPTYCELL - 1;
  if (month < 1 || month > 12 || row < FIRSTWEEKROW || row > LASTROW || column < GRIDCOLUMN ||
      column >= GRIDCOLUMN + 7 * cellWidth)
    return 0;
  const int leading = GETWEEKDAY(1, month, year);
  // With leading 6, column 74 of row 20 gives 0 + 6 - 6 + 1 = day 1, and column 50 of row 21 gives
  // day 2.
  const int day = (row - FIRSTWEEKROW) * 7 + (column - GRIDCOLUMN) / cellWidth - leading + 1;
  return static_cast<int16_t>(day >= 1 && day <= MONTHLEN[month - 1] ? day : 0);
}

// Relies on a month's records standing together in ascending day order; the scan ends at the first
// record of another month.
void CALDAY(const uint8_t* record, int16_t day) {
  const uint8_t* const limit = SCHEDULELIMIT();
  auto ofThisMonth = [&](const uint8_t* r) { return r < limit && r[GAMEMONTH] == MONTH; };

  while (ofThisMonth(record) && record[GAMEDAY] < day) record += SCHEDULERECORDSIZE;

  const bool hasGames = ofThisMonth(record) && record[GAMEDAY] == day;
  if (hasGames)
    SETCOLOR(7, 0);
  else
    SETCOLOR(6, 0);
  for (; ofThisMonth(record) && record[GAMEDAY] == day; record += SCHEDULERECORDSIZE) {
    if (record[FIRSTTEAM] == TEAM) SETCOLOR(12, 0);
    if (record[SECONDTEAM] == TEAM) SETCOLOR(9, 0);
  }
  // Only the background changes, so the chosen day keeps its game colour.
  if (day == DAY) SETCOLOR(OLDFRONT, 5);
  CPRINTF(" %2d ", day);
}
