// The derived statistics: the shown ratio and the per-game average rounded to the nearest
// (halves away from zero, for negative values too), the stored ratio kept as the game's
// files carry it, and the Changes differences of the computed columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/state.h"

namespace {

struct Quotient {
  int16_t n, d;
  int16_t expected;
};
void PrintTo(const Quotient& q, std::ostream* os) { *os << q.n << " / " << q.d; }

TEST(DerivedStatistics, RatioRoundsToTheNearest) {
  const Quotient cases[] = {
      {0, 0, 0},         {5, 0, 0},         {-5, 0, 0},      // no denominator
      {0, 1, 0},         {1, 1, 1000},      {1, 2, 500},     {1, 3, 333},
      {2, 3, 667},       {1, 4, 250},       {3, 8, 375},     {999, 1000, 999},
      {1, 16, 63},       {1, 2000, 1},      {1, 2001, 0},    // 62.5 and 0.5 round up
      {16, 32767, 0},    {17, 32767, 1},    {32767, 32767, 1000},
      {-1, 3, -333},     {-2, 3, -667},     {-1, 16, -63},   // halves away from zero
      {1, -16, -63},     {-1, -16, 63},     {-1, 2000, -1},
      {32000, 1, static_cast<int16_t>(32000000)},            // cut to 16 bits
  };
  for (const Quotient& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EXPECT_EQ(RATIO(c.n, c.d), c.expected);
  }
}

TEST(DerivedStatistics, PenaltyMinuteAverageRoundsToTheNearest) {
  const Quotient cases[] = {
      {3, 2, 15},     {2, 6, 3},        {10, 4, 25},     {25, 3, 83},    {7, 2, 35},
      {0, 1, 0},      {50, 0, 0},       {1, 20, 1},      {1, 21, 0},     {2000, 255, 78},
      {-1, 20, -1},   {-3, 2, -15},     {-25, 3, -83},   // halves away from zero
      {3300, 82, 402}, {3300, 2, 16500},                 // tenths past 32767
  };
  for (const Quotient& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EXPECT_EQ(PIMAVERAGE(c.n, c.d), c.expected);
  }
}

// The save percentage that the consistency pass stores keeps the game's rounding up.
TEST(DerivedStatistics, StoredRatioKeepsTheGamesRule) {
  EXPECT_EQ(STOREDRATIO(1, 1), 1001);
  EXPECT_EQ(STOREDRATIO(1, 3), 334);
  EXPECT_EQ(STOREDRATIO(0, 1), 1);
  EXPECT_EQ(STOREDRATIO(0, 0), 0);
  uint8_t block[GOALIESEASONBYTES] = {};
  PUTWORDI(block, GOALSALLOWED, 1);
  PUTWORDI(block, SHOTSAGAINST, 3);
  EXPECT_EQ(PERCENT3(block, SHOTSAGAINST, GOALSALLOWED, 1), 666);
}

// A team statistics block with the words and bytes that the computed columns read.
std::vector<uint8_t> teamBlock(int gp, int wins, int ties, int16_t scored, int16_t allowed,
                               int16_t pim, int16_t tsh, int16_t ppga, int16_t adv,
                               int16_t ppg) {
  std::vector<uint8_t> b(TEAMRECORDSIZE, 0);
  b[TEAMGAMESPLAYED] = static_cast<uint8_t>(gp);
  b[TEAMWINS] = static_cast<uint8_t>(wins);
  b[TEAMTIES] = static_cast<uint8_t>(ties);
  PUTWORDI(b.data(), GOALSSCORED, scored);
  PUTWORDI(b.data(), TEAMGOALSALLOWED, allowed);
  PUTWORDI(b.data(), TEAMPENALTYMINUTES, pim);
  PUTWORDI(b.data(), SHORTHANDEDTIMES, tsh);
  PUTWORDI(b.data(), POWERPLAYGOALSALLOWED, ppga);
  PUTWORDI(b.data(), POWERPLAYADVANTAGES, adv);
  PUTWORDI(b.data(), TEAMPOWERPLAYGOALS, ppg);
  return b;
}

struct ComputedCase {
  const char* what;
  int16_t calc;
  int16_t plain, changed;  // outside Changes; in Changes against the old block
};

// Now: 2 games, 3 PIM, 1 of 3 short-handed times scored against, 1 of 2 power plays
// scored; before: 4 games, 10 PIM, 1 of 2 and 1 of 3. The changes come out negative.
TEST(DerivedStatistics, ComputedColumnsAndTheirChanges) {
  const auto now = teamBlock(2, 1, 1, 5, 7, 3, 3, 1, 2, 1);
  const auto old = teamBlock(4, 3, 0, 9, 4, 10, 2, 1, 3, 1);
  const ComputedCase cases[] = {
      {"points", CALCTEAMPOINTS, 3, 3 - 6},
      {"goal difference", CALCGOALDIFFERENCE, -2, -2 - 5},
      {"penalty minutes per game", CALCPIMAVERAGE, 15, 15 - 25},
      {"penalty killing: 1000 - R(1, 3), in Changes the plain ratio's change",
       CALCPENALTYKILLPCT, 1000 - 333, 333 - 500},
      {"power play: R(1, 2)", CALCPOWERPLAYPCT, 500, 500 - 333},
  };
  const uint16_t saved = FLAG;
  for (const ComputedCase& c : cases) {
    SCOPED_TRACE(c.what);
    FLAG = 0;
    EXPECT_EQ(COMPUTEDVALUE(c.calc, now.data(), old.data()), c.plain);
    FLAG = FLAGCHANGES;
    EXPECT_EQ(COMPUTEDVALUE(c.calc, now.data(), old.data()), c.changed);
    EXPECT_EQ(COMPUTEDVALUE(c.calc, now.data(), nullptr), c.calc == CALCPENALTYKILLPCT ? 333 : c.plain)
        << "no snapshot: the plain value";
  }
  // A skater's shooting percentage: 1 goal on 1 shot is 100.0 per cent, not 100.1.
  uint8_t skater[SKATERSEASONBYTES] = {}, before[SKATERSEASONBYTES] = {};
  PUTWORDI(skater, GOALS, 1);
  PUTWORDI(skater, SHOTS, 1);
  PUTWORDI(before, SHOTS, 3);
  FLAG = 0;
  EXPECT_EQ(COMPUTEDVALUE(CALCSHOOTINGPCT, skater, before), 1000);
  FLAG = FLAGCHANGES;
  EXPECT_EQ(COMPUTEDVALUE(CALCSHOOTINGPCT, skater, before), 1000);
  EXPECT_EQ(COMPUTEDVALUE(CALCSHOOTINGPCT, before, skater), -1000);
  FLAG = saved;
}

}  // namespace
