// The mouse on the list screen, through the scripted console: clicks on rows and on the
// header, the wheel, and the clicks that do nothing.
#include <gtest/gtest.h>

#include <string>

#include "browser/event.h"
#include "browser/list_view.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "db/tables.h"
#include "db/player_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace k = console::keys;
using console::MouseAction;
using console::ScopedScript;

namespace {

void runLoop() {
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

// Team 0 with n skaters, Skater AA, AB, ... with goals 0..6 over and over; team 1 with one
// skater and a goalie.
fixture::League skaters(int n) {
  fixture::League league(28);
  league.team(0, "ACE", "Aces");
  league.team(1, "BEA", "Bears");
  league.fillerTeams(2);
  for (int i = 0; i < n; ++i) {
    std::string last = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    uint16_t key = league.player(0, i % 98 + 1, 'C', "Skater", last, i < 28 ? -2 : -1);
    league.stat(key, GOALS, static_cast<int16_t>(i % 7));
  }
  league.player(1, 9, 'D', "Bob", "Bear");
  league.player(1, 30, 'G', "Gus", "Goal");
  return league;
}

// The screen column (1-based) of the first letter of an abbreviation in the header row.
int headerColumn(const std::string& abbreviation, int occurrence = 0) {
  const std::string header = console::screen().rowText(SCREENYORIGIN + 1);
  size_t from = 0, at;
  for (;;) {
    at = header.find(" " + abbreviation + " ", from);
    EXPECT_NE(at, std::string::npos) << abbreviation << " in " << header;
    if (at == std::string::npos || occurrence-- == 0) break;
    from = at + 1;
  }
  return static_cast<int>(at) + 2;
}

TEST(ListMouse, AClickOnARowPutsTheCursorThere) {
  struct Case {
    const char* what;
    int column, row;
    int cursorRow, cursorColumn;  // PLAYERCURSORY and PLAYERCURSORX afterwards
  } cases[] = {
      {"on the count: the column cursor stays", 1, 7, 2, PLAYERCOLPOSITION},
      {"on the goals of the row", 42, 8, 3, PLAYERCOLGOALS},
      {"on the name", 20, 5, 0, PLAYERCOLNAME},
      {"on the points, which are not edited", 50, 6, 1, PLAYERCOLPOSITION},
      {"beyond the last entry", 42, 10, 4, PLAYERCOLPOSITION},
      {"on the title rows", 42, 2, 4, PLAYERCOLPOSITION},
      {"right of the screen", 81, 6, 4, PLAYERCOLPOSITION},
  };
  for (const Case& c : cases) {
    skaters(5).install();
    ScopedScript script;
    script->ext(k::END).click(c.column, c.row);
    runLoop();
    EXPECT_EQ(PLAYERCURSORY, c.cursorRow) << c.what;
    EXPECT_EQ(PLAYERCURSORX, c.cursorColumn) << c.what;
    EXPECT_EQ(MODIFIED, 0) << c.what;
    // The cursor line is drawn where the cursor is.
    EXPECT_EQ(console::screen().attrAt(1, SCREENYORIGIN + 2 + PLAYERCURSORY) >> 4, 6) << c.what;
  }
}

TEST(ListMouse, AClickOnTheHeaderSortsByItsColumnAndAgainTurnsTheDirection) {
  skaters(14).install();
  ScopedScript script;
  runLoop();  // the start-up screen, for the header's columns
  const int goals = headerColumn("G"), points = headerColumn("PT"), count = 2, blank = headerColumn("G") - 2;
  struct Case {
    const char* what;
    std::vector<int> columns;  // clicked in turn on the header row
    int16_t sort, mode;
    const char* sortedBy;
  } cases[] = {
      {"goals", {goals}, PLAYERCOLGOALS, 1, "Sorted by goals (ascending order)"},
      {"goals twice", {goals, goals}, PLAYERCOLGOALS, 0, "Sorted by goals (descending order)"},
      {"goals three times", {goals, goals, goals}, PLAYERCOLGOALS, 1, "Sorted by goals (ascending order)"},
      {"goals, then points", {goals, goals, points}, PLAYERCOLPOINTS, 0, "Sorted by points (descending order)"},
      {"the count and a blank do nothing", {count, blank}, PLAYERCOLNAME, 1, "Sorted by name (ascending order)"},
  };
  for (const Case& c : cases) {
    skaters(14).install();
    ScopedScript script;
    for (int column : c.columns) script->click(column, SCREENYORIGIN + 1);
    runLoop();
    EXPECT_EQ(SORTTYPE, c.sort) << c.what;
    EXPECT_EQ(SORTMODE, c.mode) << c.what;
    EXPECT_EQ(console::screen().rowText(2).rfind(c.sortedBy, 0), 0u) << c.what << ": " << console::screen().rowText(2);
  }
  // The list itself follows: by goals descending, a skater with 6 goals comes first.
  skaters(14).install();
  ScopedScript again;
  again->click(goals, SCREENYORIGIN + 1).click(goals, SCREENYORIGIN + 1);
  runLoop();
  const SORTCOLUMN& d = SORTPLAYERS[PLAYERCOLGOALS];
  EXPECT_EQ(console::screen().rowText(SCREENYORIGIN + 2).substr(d.FIRSTX, d.LASTX - d.FIRSTX + 1), "  6");
}

TEST(ListMouse, TheHeaderOfTheTeamsAndOfTheRatingsPage) {
  {
    skaters(3).install();
    ScopedScript script;
    script->keys("pp");  // the teams
    runLoop();
    const int points = headerColumn("PT");
    ScopedScript click;
    skaters(3).install();
    click->keys("pp").click(points + 1, SCREENYORIGIN + 1);
    runLoop();
    EXPECT_EQ(SORTCNT, KINDTEAMS);
    EXPECT_EQ(SORTTYPE, TEAMCOLPOINTS);
  }
  skaters(3).install();
  ScopedScript script;
  script->keys("o");  // the ratings page
  runLoop();
  const int speed = headerColumn("SPD");
  skaters(3).install();
  ScopedScript click;
  click->keys("o").click(speed + 2, SCREENYORIGIN + 1);
  runLoop();
  EXPECT_EQ(SORTTYPE, PLAYERCOLSPEED);
}

TEST(ListMouse, TheWheelScrollsThreeRowsAsFarAsTheListGoes) {
  struct Case {
    const char* what;
    int downs;          // cursor Down keys first
    std::vector<MouseAction> turns;
    int first, cursor;  // PLAYERFIRSTLINE, PLAYERCURSORY afterwards
  } cases[] = {
      {"down: the cursor's entry goes out of view, the cursor stays on top", 0, {MouseAction::WHEELDOWN}, 3, 0},
      {"down: the cursor keeps its entry", 10, {MouseAction::WHEELDOWN}, 3, 7},
      {"down and up again", 10, {MouseAction::WHEELDOWN, MouseAction::WHEELUP}, 0, 10},
      {"up at the top does nothing", 10, {MouseAction::WHEELUP}, 0, 10},
      {"down to the end: 50 entries, 21 rows", 0, std::vector<MouseAction>(12, MouseAction::WHEELDOWN), 29, 0},
      {"up from the end: the cursor stays at the bottom", 0,
       [] {
         std::vector<MouseAction> v(12, MouseAction::WHEELDOWN);
         v.push_back(MouseAction::WHEELUP);
         return v;
       }(),
       26, 3},
  };
  for (const Case& c : cases) {
    skaters(50).install();
    ScopedScript script;
    for (int i = 0; i < c.downs; ++i) script->ext(k::DOWN);
    for (MouseAction a : c.turns) script->mouse(a, 40, 12);
    runLoop();
    EXPECT_EQ(PLAYERFIRSTLINE, c.first) << c.what;
    EXPECT_EQ(PLAYERCURSORY, c.cursor) << c.what;
    // The rows shown are the entries from the first line.
    EXPECT_NE(console::screen().rowText(SCREENYORIGIN + 2).find(
                  "Skater " + std::string{static_cast<char>('A' + c.first / 26), static_cast<char>('A' + c.first % 26)}),
              std::string::npos)
        << c.what;
  }
  // A list shorter than the screen does not scroll.
  skaters(5).install();
  ScopedScript script;
  script->mouse(MouseAction::WHEELDOWN, 40, 12);
  runLoop();
  EXPECT_EQ(PLAYERFIRSTLINE, 0);
}

TEST(ListMouse, RowsAreWhereTheScreenDrawsThemInFiftyRows) {
  skaters(50).install();
  ScopedScript script;
  script->keys("m").click(2, 45);
  runLoop();
  ASSERT_EQ(SCREENLINES, 46);
  EXPECT_EQ(PLAYERCURSORY, 45 - (SCREENYORIGIN + 2));
  skaters(50).install();
  ScopedScript wheel;
  wheel->keys("m").mouse(MouseAction::WHEELDOWN, 2, 45);
  runLoop();
  EXPECT_EQ(PLAYERFIRSTLINE, 3);
  skaters(50).install();
  ScopedScript twice;
  twice->keys("m").mouse(MouseAction::WHEELDOWN, 2, 45).mouse(MouseAction::WHEELDOWN, 2, 45);
  runLoop();
  EXPECT_EQ(PLAYERFIRSTLINE, 4);  // 50 entries, 46 rows
}

// At the find prompt a click is nothing; the prompt takes the keys around it.
TEST(ListMouse, AClickAtAPromptOfTheListIsNoKey) {
  skaters(5).install();
  ScopedScript script;
  script->keys("f").click(3, 7).keys("AC").click(3, 2).key(k::ENTER);
  runLoop();
  EXPECT_EQ(PLAYERFIRSTLINE + PLAYERCURSORY, 2);  // Skater AC
}

}  // namespace
