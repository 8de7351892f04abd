// The bulk rating adjustment and its range, on a small league through the scripted console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/bulk_adjust.h"
#include "console/backend.h"
#include "console/screen.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

constexpr uint8_t HAND = 7;    // an unusual hand byte, to see that it is never stepped
constexpr uint8_t RATED = 10;  // every rating byte, inside the starting range 0..15

// Team 0 holds two skaters and two goalies, team 1 one skater more.
struct BulkLeague {
  fixture::League league;
  std::vector<uint16_t> players;

  BulkLeague() {
    league.team(0, "ALP", "Alpha");
    league.team(1, "BET", "Beta");
    players = {league.player(0, 11, 'C', "Ann", "Able"), league.player(0, 12, 'D', "Bob", "Baker"),
               league.player(0, 1, 'G', "Cy", "Cole"), league.player(0, 2, 'G', "Dan", "Dale"),
               league.player(1, 13, 'L', "Eve", "Ezra")};
    for (uint16_t k : players) {
      const bool goalie = league.key[k + POSITION] == 'G';
      league.att(k, 0, HAND);
      for (int b = 1; b < (goalie ? GOALIEATTBYTES : SKATERATTBYTES); ++b) league.att(k, b, RATED);
    }
  }
};

void showList(int16_t kind, int16_t page, int16_t column, bool all = false) {
  SORTCNT = kind;
  COLUMNCNT = page;
  SORTTYPE = kind == KINDTEAMS ? 0 : 3;
  TEAM = 0;
  if (all) FLAG |= FLAGALL;
  MAKEPLAYERLIST(0);
  PLAYERCURSORX = column;
}

std::vector<uint8_t> table(const uint8_t* t) { return std::vector<uint8_t>(t, t + TABLELENGTH(t)); }

std::vector<uint16_t> listed() {
  std::vector<uint16_t> keys;
  for (int i = 0; PLAYERITABLE[i].RECORD != LISTEND; ++i) keys.push_back(PLAYERITABLE[i].RECORD);
  return keys;
}

enum class Whom { EVERY, CURSOR, NONE };

struct OperationCase {
  const char* what;
  int16_t kind, operation, column;
  bool all;
  size_t listedCount;
  Whom whom;
  int first, last;  // bytes stepped
};

const OperationCase OPERATIONS[] = {
    {"1: every skater, bytes 1-19", KINDPLAYERS, 0, 15, false, 2, Whom::EVERY, 1, 19},
    {"2: every skater, bytes 1-19", KINDPLAYERS, 1, 15, false, 2, Whom::EVERY, 1, 19},
    {"1 over all teams", KINDPLAYERS, 0, 15, true, 3, Whom::EVERY, 1, 19},
    {"3: the skater under the cursor", KINDPLAYERS, 2, 15, false, 2, Whom::CURSOR, 1, 19},
    {"4: the skater under the cursor", KINDPLAYERS, 3, 15, false, 2, Whom::CURSOR, 1, 19},
    {"5: agility of every skater", KINDPLAYERS, 4, 16, false, 2, Whom::EVERY, AGILITY, AGILITY},
    {"6: face-offs of every skater", KINDPLAYERS, 5, 28, false, 2, Whom::EVERY, FACEOFFS, FACEOFFS},
    {"6 on shoots changes nothing", KINDPLAYERS, 5, 14, false, 2, Whom::NONE, 0, 0},
    {"1: every goalie, bytes 1-11", KINDGOALIES, 0, 16, false, 2, Whom::EVERY, 1, 11},
    {"2: every goalie, bytes 1-11", KINDGOALIES, 1, 16, false, 2, Whom::EVERY, 1, 11},
    {"3: the goalie under the cursor", KINDGOALIES, 2, 16, false, 2, Whom::CURSOR, 1, 11},
    {"4: the goalie under the cursor", KINDGOALIES, 3, 16, false, 2, Whom::CURSOR, 1, 11},
    {"5: offensive awareness of every goalie", KINDGOALIES, 4, 24, false, 2, Whom::EVERY,
     GOALIEOFFENSIVEAWARENESS, GOALIEOFFENSIVEAWARENESS},
    {"5 on glove hand changes nothing", KINDGOALIES, 4, 15, false, 2, Whom::NONE, 0, 0},
};

TEST(BulkAdjust, OperationsOnTheRatingsPage) {
  for (const OperationCase& c : OPERATIONS) {
    SCOPED_TRACE(c.what);
    BulkLeague l;
    l.league.install();
    showList(c.kind, 1, c.column, c.all);
    const std::vector<uint16_t> keys = listed();
    ASSERT_EQ(keys.size(), c.listedCount);
    PLAYERCURSORY = 1;
    std::vector<uint8_t> expected = table(ATTTABLE);
    const int step = c.operation % 2 ? 1 : -1;
    for (uint16_t k : keys) {
      if (c.whom == Whom::NONE || (c.whom == Whom::CURSOR && k != keys[1])) continue;
      for (int b = c.first; b <= c.last; ++b) expected[l.league.attOffset(k) + b] += step;
    }
    console::ScopedScript script;
    MODIFIED = 0;

    MULTIATTRIBUTE(c.operation, 25, 100);

    EXPECT_EQ(table(ATTTABLE), expected);
    EXPECT_EQ(MODIFIED, c.whom == Whom::NONE ? 0 : 1);
  }
}

// Only the Ratings page of the two player lists is adjusted; elsewhere nothing changes and
// nothing is redrawn.
TEST(BulkAdjust, NothingOnStatisticsPagesOrTheTeamList) {
  const struct {
    int16_t kind, page, column;
  } places[] = {{KINDPLAYERS, 0, 5}, {KINDGOALIES, 0, 6}, {KINDTEAMS, 2, 17}, {KINDTEAMS, 0, 1}};
  for (const auto& p : places) {
    for (int16_t operation = 0; operation < 6; ++operation) {
      SCOPED_TRACE(testing::Message() << "kind " << p.kind << " page " << p.page << " operation "
                                      << operation);
      BulkLeague l;
      l.league.install();
      showList(p.kind, p.page, p.column);
      const std::vector<uint8_t> att = table(ATTTABLE), teams = table(TEAMTABLE);
      console::screen().reset(25);
      console::ScopedScript script;
      MODIFIED = 0;

      MULTIATTRIBUTE(operation, 25, 100);

      EXPECT_EQ(table(ATTTABLE), att);
      EXPECT_EQ(table(TEAMTABLE), teams);
      EXPECT_EQ(MODIFIED, 0);
      EXPECT_EQ(console::screen().rowText(1), std::string(80, ' '));
    }
  }
}

// A step never goes against its name: below, inside and above the range, each way. Inside,
// one step and never past the bound it heads for; a byte at or beyond that bound stays; one
// under the range stepped up comes into it, one over it stepped down comes down to hi.
TEST(BulkAdjust, StepsNeverGoAgainstTheirDirection) {
  const struct {
    uint8_t before;
    int16_t operation, minimum, maximum;  // 5 up, 4 down (the column under the cursor)
    uint8_t after;
  } cases[] = {
      // the range 50..100: bytes 5..15
      {0, 5, 50, 100, 5},     // 25 up: into the range at 50
      {4, 5, 50, 100, 5},     // 45 up: 50
      {5, 5, 50, 100, 6},     // 50 up: 55
      {10, 5, 50, 100, 11},
      {14, 5, 50, 100, 15},   // 95 up: 100
      {15, 5, 50, 100, 15},   // 100 up: stays, at the bound
      {17, 5, 50, 100, 17},   // 110 up: stays, never lowered to 100
      {32, 5, 50, 100, 32},   // 185 up: stays
      {255, 5, 50, 100, 255},
      {0, 4, 50, 100, 0},     // 25 down: stays, never raised to 50
      {4, 4, 50, 100, 4},     // 45 down: stays
      {5, 4, 50, 100, 5},     // 50 down: stays, at the bound
      {6, 4, 50, 100, 5},
      {10, 4, 50, 100, 9},
      {15, 4, 50, 100, 14},   // 100 down: 95
      {17, 4, 50, 100, 15},   // 110 down: 100
      {255, 4, 50, 100, 15},
      // the default range 25..100: bytes 0..15
      {0, 4, 25, 100, 0},     // no wrap below byte 0
      {15, 5, 25, 100, 15},
      {14, 5, 27, 99, 14},    // 27..99 gives the byte limits 0 and 14
      {20, 4, 27, 99, 14},
      {10, 4, 0, 100, 9},     // a minimum below 25 gives lo 0
      {254, 5, 25, 32767, 255},
      {255, 5, 25, 32767, 255},  // no wrap past the largest byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte " << int(c.before) << " operation " << c.operation
                                    << " range " << c.minimum << ".." << c.maximum);
    BulkLeague l;
    l.league.att(l.players[0], AGILITY, c.before);
    l.league.install();
    showList(KINDPLAYERS, 1, 16);
    console::ScopedScript script;

    MULTIATTRIBUTE(c.operation, c.minimum, c.maximum);

    EXPECT_EQ(ATTTABLE[l.league.attOffset(l.players[0]) + AGILITY], c.after);
  }
}

TEST(BulkAdjust, RangeFromTheLimitPrompts) {
  const struct {
    const char* what;
    int16_t minimum, maximum;
    std::string keys;
    int16_t newMinimum, newMaximum;
    std::string shown;  // row 2 at the end
  } cases[] = {
      {"Enter twice keeps both", 25, 100, "\r\r", 25, 100, "(Min 25 Max 500) New maximum: 100"},
      {"Esc at the maximum keeps both", 25, 100, "\b\b200\r\x1b", 25, 100,
       "(Min 200 Max 500) New maximum:"},
      {"2505 is held at 500", 25, 100, "05\r\r", 500, 500, "(Min 500 Max 500) New maximum: 500"},
      {"Esc at the minimum asks nothing more", 40, 300, "\x1b", 40, 300,
       "(Min 25 Max 500) New minimum:"},
      {"a new range", 40, 300, "\b\b\b\b60\r\b\b\b90\r", 60, 90,
       "(Min 60 Max 500) New maximum: 90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BulkLeague l;
    l.league.install();
    showList(KINDTEAMS, 0, 1);  // the range can be set in every list
    console::screen().reset(25);
    console::ScopedScript script;
    script->keys(c.keys);
    int16_t minimum = c.minimum, maximum = c.maximum;

    MULTIATTRIBLIMIT(&minimum, &maximum);

    EXPECT_EQ(script->pending(), 0u);
    EXPECT_EQ(minimum, c.newMinimum);
    EXPECT_EQ(maximum, c.newMaximum);
    EXPECT_NE(console::screen().rowText(2).find(c.shown), std::string::npos)
        << console::screen().rowText(2);
  }
}

}  // namespace
