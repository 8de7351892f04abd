/*
 * Drives the schedule screen and its date search over small leagues built in memory, then checks
 * the drawn rows, the colours and the date left behind. install builds the tables and clears MONTH
 * and DAY, so a test that wants a certain date sets it afterwards; otherwise FINDSCHEDULE chooses
 * one. browse feeds keys to SCHEDULE, which works on the same globals, and the tests read the
 * result back from the screen. The date outlives a browse, so two browses in a row act as two
 * visits.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/tables.h"
#include "schedule/calendar.h"
#include "schedule/schedule_layout.h"
#include "schedule/schedule_screen.h"
#include "schedule/schedule_search.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

namespace keys = console::keys;
using fixture::League;

// A season of 24 listed teams beginning in 1992.
//   0: 1 Oct  0-1 3:2     3: 15 Jan 1-2 0:0     6: 2 Feb 0-1 unplayed
//   1: 1 Oct  2-3 1:1     4: 15 Jan 3-0 5:4     7: 2 Feb 5-6 unplayed
//   2: 3 Oct  4-5 2:0     5: 15 Jan 2-1 unplayed
void season(League& l, bool end = true) {
  // Unplayed record 5 shares 15 January with two played games, and two more unplayed ones follow,
  // so the latest played game is neither the last record nor the last of its date.
  l.game(10, 1, 0, 1, 3, 2).game(10, 1, 2, 3, 1, 1).game(10, 3, 4, 5, 2, 0);
  l.game(1, 15, 1, 2, 0, 0).game(1, 15, 3, 0, 5, 4).game(1, 15, 2, 1);
  l.game(2, 2, 0, 1).game(2, 2, 5, 6);
  if (end) l.scheduleEnd();
}

// A month of 0 stands for "no date chosen yet"; any date set before this call is lost.
void install(const std::function<void(League&)>& build) {
  League league(26);
  build(league);
  league.install();
  MONTH = 0;
  DAY = 0;
}

// Tests compare this address with the pointer FINDSCHEDULE returns, so an equal-looking game
// elsewhere in the table does not pass.
const uint8_t* record(int k) { return SCHEDULEGAMES() + SCHEDULERECORDSIZE * k; }

std::string centred(const std::string& text) {
  // "No matches" has 10 characters, so 38 - 5 = 33 blanks go on each side. Text must stay below 78
  // characters, or the unsigned subtraction wraps around.
  const size_t pad = 38 - text.size() / 2;
  std::string row = std::string(pad, ' ') + text + std::string(pad, ' ');
  row.resize(console::COLUMNS, ' ');
  return row;
}
std::string gameRow(const std::string& first, const std::string& second,
                    const std::string& result) {
  // The fields add up to 24 + 5 + 24 + 2 = 55 characters, and a result of 7 makes 62. centred then
  // puts 7 blanks in front, so the text covers columns 8 to 69.
  char line[100];
  std::snprintf(line, sizeof line, "%24.24s  -  %-24.24s  %s", first.c_str(), second.c_str(),
                result.c_str());
  return centred(line);
}
std::string row(int r) { return console::screen().rowText(r); }
std::string left77(int r) { return row(r).substr(0, 77); }
const std::string BLANK77(77, ' ');

// Runs the schedule screen with the given keys, then Esc.
void browse(const std::function<void(console::ScriptedBackend&)>& press = {}) {
  console::ScopedScript script;
  if (press) press(*script);
  // Esc must come last: it ends SCHEDULE. A key still pending afterwards means the screen closed
  // too early.
  script->key(keys::ESC);
  SCHEDULE();
  EXPECT_EQ(script->pending(), 0u);
}

// The search picks a date by one game but returns the first game of that date: for team 0 the
// latest played game is record 4, yet record 3 is expected. With the All bit set TEAM has no say,
// so team 4 gets 15 January instead of its own 3 October. Without any usable record the date falls
// back to 1 October 1992 and the result is null.
TEST(FirstSearch, ChoosesTheDateOfTheLatestPlayedGame) {
  auto noPlayed = [](League& l) {
    l.game(10, 5, 0, 1).game(10, 5, 2, 3).game(11, 2, 4, 5).scheduleEnd();
  };
  auto withSeason = [](League& l) { season(l); };
  const struct {
    const char* what;
    std::function<void(League&)> build;
    uint16_t flag;
    int16_t team, month, day, year;
    int record;  // first game of the chosen date, -1 for none
  } cases[] = {
      {"All bit: latest played game of all", withSeason, FLAGALL, 4, 1, 15, 1993, 3},
      {"team's latest game before the latest played", withSeason, 0, 4, 10, 3, 1992, 2},
      {"team in the latest played game", withSeason, 0, 0, 1, 15, 1993, 3},
      {"no listed team selected",
       [](League& l) { l.game(10, 1, 24, 1, 3, 2).game(1, 15, 3, 0, 5, 4).scheduleEnd(); }, 0, 24,
       1, 15, 1993, 1},
      {"team not played yet: its first game", withSeason, 0, 6, 2, 2, 1993, 6},
      {"team without games: latest played", withSeason, 0, 7, 1, 15, 1993, 3},
      {"nothing played: first game", noPlayed, FLAGALL, 0, 10, 5, 1992, 0},
      {"nothing played, team selected: first game", noPlayed, 0, 4, 10, 5, 1992, 0},
      {"only the end record", [](League& l) { l.scheduleEnd(); }, FLAGALL, 0, 10, 1, 1992, -1},
      {"no record at all", [](League&) {}, 0, 0, 10, 1, 1992, -1},
      {"empty file", [](League& l) { l.schedule.clear(); }, 0, 0, 10, 1, 1992, -1},
      {"no end record", [](League& l) { season(l, false); }, FLAGALL, 0, 1, 15, 1993, 3},
      {"no end record, a cut-off played record behind the last",
       [](League& l) {
         // The five stray bytes would read as 20 February with a first score of 3. Were they taken
         // for a game, the date would move on from 8 October.
         l.game(10, 1, 0, 1, 3, 2).game(10, 8, 2, 3, 1, 1);
         l.schedule.insert(l.schedule.end(), {2, 20, 0, 1, 3});
       },
       FLAGALL, 0, 10, 8, 1992, 1},
      {"played records without a date and an end record with a score",
       [](League& l) {
         // These records all carry scores and stand behind the real games, so a search that looked
         // at scores alone would end on one of them instead of 15 January.
         season(l, false);
         l.game(0, 0, 0, 1, 2, 1).game(13, 5, 0, 1, 1, 1).game(3, 0, 0, 1, 1, 1);
         l.game(255, 0, 0, 0, 3, 3);
       },
       FLAGALL, 0, 1, 15, 1993, 3},
  };
  for (const auto& c : cases) {
    install(c.build);
    FLAG = c.flag;
    TEAM = c.team;
    const uint8_t* found = FINDSCHEDULE();
    EXPECT_EQ(MONTH, c.month) << c.what;
    EXPECT_EQ(DAY, c.day) << c.what;
    EXPECT_EQ(YEAR, c.year) << c.what;
    EXPECT_EQ(found, c.record < 0 ? nullptr : record(c.record)) << c.what;
  }
}

TEST(FindSchedule, FindsTheFirstGameOfTheShownDate) {
  const struct {
    int16_t month, day;
    int record;
  } cases[] = {{10, 1, 0}, {10, 3, 2}, {10, 2, -1}, {1, 15, 3}, {2, 2, 6},
               {2, 3, -1}, {1, 14, -1}, {3, 1, -1}, {6, 30, -1}};
  // Without the end record, dates that have no game, such as 30 June, make the search stop at the
  // end of the data.
  for (bool end : {true, false}) {
    install([end](League& l) { season(l, end); });
    for (const auto& c : cases) {
      MONTH = c.month;
      DAY = c.day;
      EXPECT_EQ(FINDSCHEDULE(), c.record < 0 ? nullptr : record(c.record))
          << c.month << "/" << c.day << (end ? "" : " without end record");
      // Looking up a date that is already set leaves 1992 in place even for January, whereas the
      // first search sets 1993 for 15 January.
      EXPECT_EQ(YEAR, 1992);
    }
  }
}

TEST(ScheduleScreen, ShowsTheHeaderTheResultsAndTheSelectedTeamInGreen) {
  install([](League& l) {
    // The third game has a score on one side only, 1 against 255, and must still show as unplayed.
    l.game(10, 1, 0, 1, 3, 2).game(10, 1, 2, 3).game(10, 1, 4, 5, 1, 255);
    l.game(10, 1, 6, 0, 10, 0).game(10, 2, 0, 1).scheduleEnd();
  });
  TEAM = 0;
  MONTH = 10;
  DAY = 1;
  browse();
  EXPECT_EQ(row(1), centred("Thursday,  1. October   1992"));
  EXPECT_EQ(row(3), gameRow("Team 0", "Team 1", " 3 - 2 "));
  EXPECT_EQ(row(4), gameRow("Team 2", "Team 3", " ? - ? "));
  EXPECT_EQ(row(5), gameRow("Team 4", "Team 5", " ? - ? "));
  EXPECT_EQ(row(6), gameRow("Team 6", "Team 0", "10 - 0 "));
  for (int r = 7; r <= 18; ++r) EXPECT_EQ(left77(r), BLANK77) << "row " << r;
  const struct {
    int row;
    uint8_t attr;
  } colours[] = {{3, 0x02}, {4, 0x07}, {5, 0x07}, {6, 0x02}};
  // Columns 8 and 69 are the ends of the text, 1 and 76 lie in the blanks around it: the colour
  // has to cover the whole centred line. Team 0 is named first in row 3 and second in row 6, and
  // both turn green.
  for (const auto& c : colours)
    for (int col : {1, 8, 40, 69, 76})
      EXPECT_EQ(console::screen().attrAt(col, c.row), c.attr) << "row " << c.row << " col " << col;
  EXPECT_EQ(row(19).substr(49, 27), "MON TUE WED THU FRI SAT SUN");
  EXPECT_EQ(MODIFIED, 0);
}

// Left and Right step by a day, Up and Down by a month. October and June are the edges: the month
// stays there, so Left from 1 October wraps to the 31st of the same October. A day the new month
// lacks is cut to its last one, 31 January becoming 28 February in 1993 and 29 in 1992. YEAR
// changes only when a step passes between December and January.
TEST(ScheduleScreen, ArrowKeysStepThroughTheSeason) {
  const struct {
    const char* what;
    int16_t month, day, year;
    std::vector<int> keys;  // scan codes of extended keys; ordinary keys as 1000 + byte
    int16_t toMonth, toDay, toYear;
    const char* header;
  } cases[] = {
      {"Up in June", 6, 15, 1993, {keys::UP}, 6, 15, 1993, "Tuesday, 15. June      1993"},
      {"Down in October", 10, 15, 1992, {keys::DOWN}, 10, 15, 1992, "Thursday, 15. October   1992"},
      {"Left from 1 October", 10, 1, 1992, {keys::LEFT}, 10, 31, 1992, "Saturday, 31. October   1992"},
      {"Right from 30 June", 6, 30, 1993, {keys::RIGHT}, 6, 1, 1993, "Tuesday,  1. June      1993"},
      {"Up from 31 January", 1, 31, 1993, {keys::UP}, 2, 28, 1993, "Sunday, 28. February  1993"},
      {"Down from 31 March", 3, 31, 1993, {keys::DOWN}, 2, 28, 1993, "Sunday, 28. February  1993"},
      {"Up from 31 January of a leap year", 1, 31, 1992, {keys::UP}, 2, 29, 1992, "Saturday, 29. February  1992"},
      {"Left from 1 March of a leap year", 3, 1, 1992, {keys::LEFT}, 2, 29, 1992, "Saturday, 29. February  1992"},
      {"Right from 31 December", 12, 31, 1992, {keys::RIGHT}, 1, 1, 1993, "Friday,  1. January   1993"},
      {"Left from 1 January", 1, 1, 1993, {keys::LEFT}, 12, 31, 1992, "Thursday, 31. December  1992"},
      {"Right and back", 12, 31, 1992, {keys::RIGHT, keys::LEFT}, 12, 31, 1992, "Thursday, 31. December  1992"},
      {"Up from December", 12, 15, 1992, {keys::UP}, 1, 15, 1993, "Friday, 15. January   1993"},
      {"Down from January", 1, 1, 1993, {keys::DOWN}, 12, 1, 1992, "Tuesday,  1. December  1992"},
      {"Up from 31 October", 10, 31, 1992, {keys::UP}, 11, 30, 1992, "Monday, 30. November  1992"},
      {"other keys", 11, 1, 1992, {1000 + 'a', 1000 + keys::ENTER, keys::HOME, keys::PGDN},
       11, 1, 1992, "Sunday,  1. November  1992"},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh install, since the previous one leaves its date behind. The month
    // set below is not 0, which keeps the first search from replacing it.
    install([](League& l) { season(l); });
    MONTH = c.month;
    DAY = c.day;
    YEAR = c.year;
    browse([&](console::ScriptedBackend& s) {
      for (int k : c.keys) k >= 1000 ? s.key(k - 1000) : s.ext(k);
    });
    EXPECT_EQ(MONTH, c.toMonth) << c.what;
    EXPECT_EQ(DAY, c.toDay) << c.what;
    EXPECT_EQ(YEAR, c.toYear) << c.what;
    EXPECT_EQ(row(1), centred(c.header)) << c.what;
  }
}

TEST(ScheduleScreen, FirstVisitOpensAtTheTeamsGameAndLaterVisitsWhereTheyLeft) {
  install([](League& l) { season(l); });
  TEAM = 0;
  browse();
  EXPECT_EQ(row(1), centred("Friday, 15. January   1993"));
  EXPECT_EQ(row(3), gameRow("Team 1", "Team 2", " 0 - 0 "));
  EXPECT_EQ(row(4), gameRow("Team 3", "Team 0", " 5 - 4 "));
  EXPECT_EQ(row(5), gameRow("Team 2", "Team 1", " ? - ? "));
  EXPECT_EQ(console::screen().attrAt(40, 3), 0x07);
  EXPECT_EQ(console::screen().attrAt(40, 4), 0x02);
  EXPECT_EQ(console::screen().attrAt(40, 5), 0x07);

  // Leaves the screen on 16 January. A new search with the All bit would lead back to the 15th, so
  // finding the 16th on the next visit shows that none was made.
  browse([](console::ScriptedBackend& s) { s.ext(keys::RIGHT); });
  TEAM = 4;
  FLAG = FLAGALL;
  browse();
  EXPECT_EQ(MONTH, 1);
  EXPECT_EQ(DAY, 16);
  EXPECT_EQ(YEAR, 1993);
  EXPECT_EQ(row(1), centred("Saturday, 16. January   1993"));
  EXPECT_EQ(row(8), centred("No matches"));
  EXPECT_EQ(MODIFIED, 0);
}

TEST(ScheduleScreen, MoreGamesThanRowsEndWithACountOfTheRest) {
  // Rows 3 to 18 hold 16 games. From 17 on, the last row is given up for the count, leaving 15
  // games: 17 games end with "... and 2 more", 40 with "... and 25 more".
  for (int games : {16, 17, 40}) {
    install([games](League& l) {
      for (int i = 0; i < games; ++i) l.game(10, 1, i % 24, (i + 1) % 24);
      l.game(10, 2, 0, 1).scheduleEnd();
    });
    MONTH = 10;
    DAY = 1;
    browse();
    auto nth = [](int i) {
      return gameRow("Team " + std::to_string(i % 24), "Team " + std::to_string((i + 1) % 24),
                     " ? - ? ");
    };
    EXPECT_EQ(row(3), nth(0)) << games;
    EXPECT_EQ(row(17), nth(14)) << games;
    if (games == 16) {
      EXPECT_EQ(row(18), nth(15));
    } else {
      EXPECT_EQ(row(18), centred("... and " + std::to_string(games - 15) + " more")) << games;
      EXPECT_EQ(console::screen().attrAt(40, 18), 0x07);
    }
    EXPECT_EQ(row(19).substr(49, 27), "MON TUE WED THU FRI SAT SUN") << games;

    // The next date has one game: the rows below it are blanked.
    browse([](console::ScriptedBackend& s) { s.ext(keys::RIGHT); });
    EXPECT_EQ(row(3), gameRow("Team 0", "Team 1", " ? - ? "));
    for (int r = 4; r <= 18; ++r) EXPECT_EQ(left77(r), BLANK77) << games << " row " << r;
  }
}

// Indexes 24 and 200 lie behind the 24 listed teams; only the name is replaced, the score still
// shows. Team 3's name is overwritten with 21 X bytes, of which 20 are shown.
TEST(ScheduleScreen, TeamIndexesWithoutAListedTeamShowAQuestionMark) {
  install([](League& l) {
    l.game(10, 1, 24, 1, 2, 1).game(10, 1, 0, 200).game(10, 1, 2, 3).scheduleEnd();
    // A name that fills its whole field, without a terminator.
    for (int i = 0; i < 21; ++i) l.teams[3 * 744 + 5 + i] = 'X';
  });
  MONTH = 10;
  DAY = 1;
  browse();
  EXPECT_EQ(row(3), gameRow("?", "Team 1", " 2 - 1 "));
  EXPECT_EQ(row(4), gameRow("Team 0", "?", " ? - ? "));
  EXPECT_EQ(row(5), gameRow("Team 2", std::string(20, 'X'), " ? - ? "));
}

TEST(ScheduleScreen, AScheduleWithoutEndRecordIsReadToItsLastWholeRecord) {
  // Five bytes of a cut-off record name a played game of team 5 on 8 October.
  install([](League& l) {
    l.game(10, 1, 0, 1, 3, 2).game(10, 8, 4, 3, 1, 1);
    l.schedule.insert(l.schedule.end(), {10, 8, 5, 6, 7});
  });
  // With the All bit set the first search goes by the last whole record, 4 against 3, and opens on
  // 8 October.
  FLAG = FLAGALL;
  TEAM = 5;
  browse();
  EXPECT_EQ(row(1), centred("Thursday,  8. October   1992"));
  EXPECT_EQ(row(3), gameRow("Team 4", "Team 3", " 1 - 1 "));
  EXPECT_EQ(left77(4), BLANK77);
  // 8 October, a Thursday in row 21: games of other teams, selected.
  EXPECT_EQ(row(21).substr(49 + 12, 4), "  8 ");
  // Three blank cells come before the 1st, so the 8th is cell 3 + 8 - 1 = 10: second week row,
  // fourth column, 12 characters in. Had the cut-off record counted, the cell would have the
  // colour of a game of team 5.
  EXPECT_EQ(console::screen().attrAt(50 + 12, 21), 0x57);
}

}  // namespace
