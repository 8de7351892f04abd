// The schedule screen: the date in words, the games of that date, the month calendar,
// and the keys that step through the season.
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/help.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "db/names.h"
#include "db/tables.h"
#include "schedule/calendar.h"
#include "schedule/schedule_layout.h"
#include "schedule/schedule_screen.h"
#include "schedule/schedule_search.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {
constexpr int16_t FIRSTGAMEROW = 3;
constexpr int16_t LASTGAMEROW = 18;
constexpr int16_t NOMATCHESROW = 8;
constexpr int GAMEROWS = LASTGAMEROW - FIRSTGAMEROW + 1;

// The long name of a listed team, at most 20 characters even when the stored text has no
// terminator; "?" for an index that names no listed team.
std::string teamName(uint8_t index) {
  return index < TEAMLISTLINES ? TEAMNAME(index, TEAMNAMECHARACTERS) : std::string("?");
}

void blankRow(int16_t row) {
  SETPOSITION(1, row);
  CPUTS(SPACE);
}

void showGame(const uint8_t* r, int16_t row) {
  char result[16];
  if (r[FIRSTSCORE] == NOSCORE || r[SECONDSCORE] == NOSCORE)
    std::snprintf(result, sizeof result, " ? - ? ");
  else
    std::snprintf(result, sizeof result, "%2d - %-2d", r[FIRSTSCORE], r[SECONDSCORE]);
  const bool selected = r[FIRSTTEAM] == TEAM || r[SECONDTEAM] == TEAM;
  SETCOLOR(selected ? 2 : 7, OLDBACK);
  std::snprintf(VARAUS, sizeof VARAUS, "%24.24s  -  %-24.24s  %s",
                teamName(r[FIRSTTEAM]).c_str(), teamName(r[SECONDTEAM]).c_str(), result);
  SETPOSITION(1, row);
  CENTER(VARAUS);
  SETCOLOR(7, 0);
}

int16_t monthLength() { return MONTHLEN[MONTH - 1]; }

void nextMonth() {
  if (MONTH == SEASONLASTMONTH) return;
  if (++MONTH > 12) {
    MONTH = 1;
    ++YEAR;
  }
}
void previousMonth() {
  if (MONTH == SEASONFIRSTMONTH) return;
  if (--MONTH < 1) {
    MONTH = 12;
    --YEAR;
  }
}
void clampDay() {
  if (DAY > monthLength()) DAY = monthLength();
}
}  // namespace

void PUTSCHEDULE() {
  const std::vector<const uint8_t*> dated = GAMESOFDATE();  // the date may be chosen here
  CALENDER(MONTH, YEAR);

  std::snprintf(VARAUS, sizeof VARAUS, "%sday, %2d. %-9.9s %d",
                WEEKDAYS[GETWEEKDAY(DAY, MONTH, YEAR)], DAY, MONTHS[MONTH - 1], YEAR);
  SETPOSITION(1, 1);
  CENTER(VARAUS);

  if (dated.empty()) {
    for (int16_t row = FIRSTGAMEROW; row <= LASTGAMEROW; ++row) blankRow(row);
    SETPOSITION(1, NOMATCHESROW);
    CENTER("No matches");
    return;
  }

  // When they do not fit, the last game row tells how many are left out.
  const int games = static_cast<int>(dated.size());
  const int shown = games <= GAMEROWS ? games : GAMEROWS - 1;

  int16_t row = FIRSTGAMEROW;
  for (int i = 0; i < shown; ++i) showGame(dated[i], row++);
  if (shown < games) {
    std::snprintf(VARAUS, sizeof VARAUS, "... and %d more", games - shown);
    SETPOSITION(1, row++);
    CENTER(VARAUS);
  }
  for (; row <= LASTGAMEROW; ++row) blankRow(row);
}

namespace {

namespace k = console::keys;

// What the schedule's keys work on beyond the shown date.
struct ScheduleScreen {
  bool leaving = false;  // Esc: back to the list
};

void stepDay(ScheduleScreen&, int code) {
  if (code == EXTKEY(k::LEFT)) {
    if (--DAY < 1) {
      previousMonth();
      DAY = monthLength();
    }
  } else if (++DAY > monthLength()) {
    nextMonth();
    DAY = 1;
  }
  PUTSCHEDULE();
}
void stepMonth(ScheduleScreen&, int code) {
  if (code == EXTKEY(k::UP))
    nextMonth();
  else
    previousMonth();
  clampDay();
  PUTSCHEDULE();
}
// A click on a day of the calendar shows that day; the wheel and every other cell do nothing.
void pickDay(ScheduleScreen&, int) {
  if (MOUSEEVENT.action != console::MouseAction::CLICK) return;
  const int16_t day = CALENDARDAYAT(MOUSEEVENT.column, MOUSEEVENT.row, MONTH, YEAR);
  if (day == 0) return;
  DAY = day;
  PUTSCHEDULE();
}
void leave(ScheduleScreen& s, int) { s.leaving = true; }
void help(ScheduleScreen&, int) { SCHEDULEHELP(); }

// The keys of the schedule, in the order of its help window.
constexpr KEYENTRY<ScheduleScreen> SCHEDULEKEYS[] = {
    {{EXTKEY(k::LEFT), EXTKEY(k::RIGHT)}, "Left, Right", "previous, next day (October to June)",
     stepDay},
    {{EXTKEY(k::DOWN), EXTKEY(k::UP)}, "Down, Up", "previous, next month", stepMonth},
    {{k::ESC}, "Esc", "back to the list", leave},
    {{EXTKEY(k::F1), '?'}, "F1, ?", "this help", help},
    {{EXTKEY(k::MOUSE)}, "", "", pickDay, NOTLISTED<ScheduleScreen>},
};
static_assert(KEYSUNIQUE(SCHEDULEKEYS));

}  // namespace

void SCHEDULEHELP() {
  SHOWHELP("Keys of the schedule", {}, HELPKEYSOF(SCHEDULEKEYS, ScheduleScreen{}));
}

void SCHEDULE() {
  CLEARSCREEN(0);
  PUTSCHEDULE();
  ScheduleScreen screen;
  while (!screen.leaving) DISPATCHKEY(SCHEDULEKEYS, screen, READEVENTCODE());
}
