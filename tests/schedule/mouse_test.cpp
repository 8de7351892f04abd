// The mouse on the schedule: a click on a day of the calendar shows that day, wherever the
// calendar draws it; any other click and the wheel do nothing.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "schedule/calendar.h"
#include "schedule/schedule_screen.h"
#include "schedule/schedule_search.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

using console::MouseAction;

// The day number drawn in the calendar cell holding the screen cell, or 0 for a blank one;
// -1 where no day cell is (" %2d " cells of four columns from column 50).
int drawnDay(int column, int row) {
  if (column < 50 || column > 77 || row < 20 || row > 25) return -1;
  const std::string cell = console::screen().rowText(row).substr(49 + (column - 50) / 4 * 4, 4);
  return cell == "    " ? 0 : std::stoi(cell);
}

class ScheduleMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::League league(26);
    league.game(10, 1, 0, 1, 3, 2).game(10, 3, 4, 5, 2, 0).game(1, 15, 1, 2, 0, 0).scheduleEnd();
    league.install();
    MONTH = 0;
    DAY = 0;
  }
};

// Every cell of the grid's area, for months of four, five and six week rows: the day the
// click picks is the day drawn there.
TEST_F(ScheduleMouse, TheDayOfACellIsTheDayDrawnThere) {
  const struct {
    int16_t month, year;
  } months[] = {{2, 1993}, {2, 1992}, {10, 1992}, {5, 1993}, {6, 1992}, {11, 1992}};
  for (const auto& m : months) {
    console::screen().reset(25);
    MONTH = m.month;
    DAY = 1;
    CALENDER(m.month, m.year);
    int days = 0;
    for (int row = 17; row <= 25; ++row)
      for (int column = 40; column <= 80; ++column) {
        const int drawn = drawnDay(column, row);
        EXPECT_EQ(CALENDARDAYAT(column, row, m.month, m.year), drawn > 0 ? drawn : 0)
            << m.month << "/" << m.year << " at " << column << "," << row;
        if (drawn > 0) ++days;
      }
    EXPECT_EQ(days, 4 * MONTHLEN[m.month - 1]) << m.month << "/" << m.year;  // four columns each
  }
  EXPECT_EQ(CALENDARDAYAT(60, 21, 0, 1992), 0);
  EXPECT_EQ(CALENDARDAYAT(60, 21, 13, 1992), 0);
}

TEST_F(ScheduleMouse, AClickOnADayShowsItAndNothingElseMovesTheDate) {
  // October 1992 begins on a Thursday: the 3rd is the Saturday of the first week row.
  struct Case {
    const char* what;
    MouseAction action;
    int column, row;
    int16_t day;
  } cases[] = {
      {"the 3rd", MouseAction::CLICK, 50 + 5 * 4 + 2, 20, 3},
      {"the 31st", MouseAction::CLICK, 50 + 5 * 4, 24, 31},
      {"a blank cell before the 1st", MouseAction::CLICK, 51, 20, 1},
      {"the weekdays' row", MouseAction::CLICK, 60, 19, 1},
      {"a game row", MouseAction::CLICK, 40, 3, 1},
      {"right of the grid", MouseAction::CLICK, 79, 21, 1},
      {"the wheel over the 3rd", MouseAction::WHEELDOWN, 50 + 5 * 4 + 2, 20, 1},
  };
  for (const Case& c : cases) {
    MONTH = 10;  // the 1st of October 1992 is shown
    DAY = 1;
    console::ScopedScript script;
    script->mouse(c.action, c.column, c.row).key(console::keys::ESC);
    SCHEDULE();
    ASSERT_EQ(MONTH, 10) << c.what;
    EXPECT_EQ(DAY, c.day) << c.what;
    EXPECT_NE(console::screen().rowText(1).find(c.day == 3 ? "Saturday,  3. October" : c.day == 31 ? "Saturday, 31. October" : "Thursday,  1. October"),
              std::string::npos)
        << c.what << ": " << console::screen().rowText(1);
    EXPECT_EQ(script->pending(), 0u);
  }
}

}  // namespace
