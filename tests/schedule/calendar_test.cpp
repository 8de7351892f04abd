#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/screen.h"
#include "schedule/calendar.h"
#include "schedule/schedule_search.h"
#include "stats/state.h"
#include "support/league.h"

namespace {

constexpr int GRIDCOL = 50;  // 1-based column of the grid's first cell
constexpr int GRIDWIDTH = 28;

std::string gridRow(int row) {
  return console::screen().rowText(row).substr(GRIDCOL - 1, GRIDWIDTH);
}

// Draws the month on a fresh screen unless keep is set, as the schedule screen does.
void draw(int16_t month, int16_t year, int16_t day, bool keep = false) {
  if (!keep) console::screen().reset(25);
  SETCOLOR(7, 0);
  MONTH = month;
  DAY = day;
  CALENDER(month, year);
}

// The cell of day d of a month whose first day is weekday `leading`.
struct CellPos {
  int col, row;
};
CellPos cellOf(int leading, int d) {
  const int pos = leading + d - 1;
  return {GRIDCOL + 4 * (pos % 7), 20 + pos / 7};
}

class Calendar : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::League league(26);
    league.scheduleEnd();
    league.install();
    TEAM = 5;
  }
};

TEST_F(Calendar, February1993TakesFourRowsAndBlanksTheRowsBelow) {
  // January 1993 ends on a Sunday in row 24, drawn selected (magenta); February replaces it.
  draw(1, 1993, 31);
  ASSERT_EQ(gridRow(24), " 25  26  27  28  29  30  31 ");
  EXPECT_EQ(console::screen().attrAt(77, 24), 0x56);
  draw(2, 1993, 31, /*keep=*/true);

  EXPECT_EQ(gridRow(19), "MON TUE WED THU FRI SAT SUN ");
  EXPECT_EQ(gridRow(20), "  1   2   3   4   5   6   7 ");
  EXPECT_EQ(gridRow(21), "  8   9  10  11  12  13  14 ");
  EXPECT_EQ(gridRow(23), " 22  23  24  25  26  27  28 ");
  for (int row : {24, 25}) {
    EXPECT_EQ(gridRow(row), std::string(GRIDWIDTH, ' ')) << "row " << row;
    for (int col = GRIDCOL; col < GRIDCOL + GRIDWIDTH; ++col)
      EXPECT_EQ(console::screen().attrAt(col, row), 0x07) << "row " << row << " col " << col;
  }
  EXPECT_EQ(MONTHLEN[1], 28);
}

TEST_F(Calendar, ThirtyDayMonthStartingOnSundayTakesSixRowsWithBlankTail) {
  // November 1992 begins on a Sunday; day 30 is selected so its colour would carry on.
  draw(11, 1992, 30);
  EXPECT_EQ(gridRow(20), std::string(24, ' ') + "  1 ");
  EXPECT_EQ(gridRow(21), "  2   3   4   5   6   7   8 ");
  EXPECT_EQ(gridRow(25), " 30 " + std::string(24, ' '));
  EXPECT_EQ(console::screen().attrAt(GRIDCOL, 25), 0x56);
  for (int col = GRIDCOL + 4; col < GRIDCOL + GRIDWIDTH; ++col)
    EXPECT_EQ(console::screen().attrAt(col, 25), 0x07) << "col " << col;
}

TEST(CalendarColours, DayCellsShowGamesTheSelectedTeamAndTheSelectedDay) {
  fixture::League league(26);
  league.game(10, 1, 1, 2)
      .game(10, 2, 5, 1)
      .game(10, 3, 1, 5, 2, 1)
      .game(10, 4, 5, 1)
      .game(10, 4, 2, 5)  // the last game of the day decides
      .game(10, 5, 2, 5)
      .game(10, 5, 5, 1)
      .game(11, 8, 5, 1)  // another month: October 8 has no games
      .scheduleEnd();
  league.install();
  TEAM = 5;

  const struct {
    int16_t day, selected;
    uint8_t attr;
    const char* what;
  } cases[] = {
      {1, 20, 0x07, "games of other teams"},
      {2, 20, 0x0C, "first-named"},
      {3, 20, 0x09, "second-named"},
      {4, 20, 0x09, "first, then second-named"},
      {5, 20, 0x0C, "second, then first-named"},
      {8, 20, 0x06, "no games"},
      {3, 3, 0x59, "second-named, selected"},
      {2, 2, 0x5C, "first-named, selected"},
      {1, 1, 0x57, "other teams, selected"},
      {8, 8, 0x56, "no games, selected"},
  };
  const int leading = GETWEEKDAY(1, 10, 1992);
  for (const auto& c : cases) {
    draw(10, 1992, c.selected);
    const CellPos at = cellOf(leading, c.day);
    char text[16];
    std::snprintf(text, sizeof text, " %2d ", c.day);
    EXPECT_EQ(console::screen().rowText(at.row).substr(at.col - 1, 4), text) << c.what;
    for (int col = at.col; col < at.col + 4; ++col)
      EXPECT_EQ(console::screen().attrAt(col, at.row), c.attr) << c.what << " col " << col;
  }
}

TEST(CalendarBounds, ReadsNoFurtherThanTheLastWholeRecord) {
  // No end record, and five bytes of a cut-off record naming October 9 for the selected team.
  fixture::League league(26);
  league.game(10, 1, 5, 1).game(10, 2, 1, 2);
  league.schedule.insert(league.schedule.end(), {10, 9, 5, 5, 3});
  league.install();
  TEAM = 5;
  const int leading = GETWEEKDAY(1, 10, 1992);

  draw(10, 1992, 20);
  const CellPos first = cellOf(leading, 1), second = cellOf(leading, 2), cut = cellOf(leading, 9);
  EXPECT_EQ(console::screen().attrAt(first.col, first.row), 0x0C);
  EXPECT_EQ(console::screen().attrAt(second.col, second.row), 0x07);
  EXPECT_EQ(console::screen().attrAt(cut.col, cut.row), 0x06);

  draw(3, 1993, 1);  // a month without games walks to the end of the file
  EXPECT_EQ(gridRow(20), "  1   2   3   4   5   6   7 ");
  EXPECT_EQ(console::screen().attrAt(GRIDCOL + 4, 20), 0x06);
}

}  // namespace
