// The consistency pass: team membership, companion names and the derived season values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "db/bytes.h"
#include "db/consistency.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "support/league.h"

using fixture::League;

namespace {

using fixture::bytesOf;
// Builds small leagues in memory, installs them as the global tables, runs FIXI and compares the
// tables' bytes with what the pass should leave. A player is known by the byte offset of the key
// record; roster slots store that offset, and seasonOffset leads from it to the statistics. The
// league keeps its own bytes apart from the installed tables, so they serve as the state before
// the pass. For the same reason every change to the league has to come before installTables.
int16_t seasonWord(const League& league, uint16_t key, int offset) {
  return GETI16(SEASONTABLE + league.seasonOffset(key), offset);
}
// Writes the slot's four bytes directly: the key offset low byte first, a zero, then the byte that
// marks an empty slot when it is 0xFF. The player's stored team is not touched, so a test can make
// the roster and the key record disagree.
void setRosterSlot(League& league, int team, int slot, uint16_t word, uint8_t third = 0) {
  const size_t at = static_cast<size_t>(team) * TEAMRECORDSIZE + ROSTERSLOT(slot);
  league.teams[at] = word & 0xFF;
  league.teams[at + 1] = word >> 8;
  league.teams[at + 2] = 0;
  league.teams[at + 3] = third;
}

}  // namespace

TEST(SeasonValues, GoalieAverageAndSavePercentage) {
  // Both values round by adding half the divisor d, taken as (d + 1) / 2: the average is (100 *
  // allowed + half) / games, the percentage 1000 - (1000 * allowed + half) / shots. With 10 games,
  // 180 allowed and 2000 shots that gives 18005 / 10 = 1800 and 1000 - 181000 / 2000 = 910. A zero
  // divisor gives the fixed results 0 and 1000 instead.
  struct Case {
    int16_t games, allowed, shots;
    int16_t average, percentage;
  } cases[] = {
      {84, 336, 0, 400, 1000},           // no shots against: 1000
      {3, 1, 0, 34, 1000},               // (100 + 2) / 3
      {1, 3, 30, 301, 900},              // one game: 100 GA + 1
      {3, 10, 100, 334, 900},            // (1000 + 2) / 3; 1000 - (10000 + 50) / 100
      {0, 5, 2000, 0, 997},              // no games: 0
      {10, 180, 2000, 1800, 910},        // 1000 - (180000 + 1000) / 2000
      {2, 12, 10, 600, -200},            // more goals than shots: negative
      {7, 5, 73, 72, 931},               // (d + 1) / 2, not d / 2, is added: 71 and 932 else
      {1, 32767, 32767, -99, 0},         // 32-bit intermediates, low 16 bits stored
      {-3, 7, -10, -233, 1699},          // signed divisions truncate toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.games) + " " + std::to_string(c.allowed) + " " + std::to_string(c.shots));
    League league;
    const uint16_t g = league.player(0, 30, 'G', "Gus", "Goal");
    league.stat(g, GAMESPLAYED, c.games).stat(g, GOALSALLOWED, c.allowed).stat(g, SHOTSAGAINST, c.shots);
    // The play-off block gets its own values, computed the same way.
    league.stat(g, GOALIEPLAYOFFS + GAMESPLAYED, 1).stat(g, GOALIEPLAYOFFS + GOALSALLOWED, 2);
    league.stat(g, GOALIEPLAYOFFS + SHOTSAGAINST, 3);
    league.installTables();
    FIXI();
    EXPECT_EQ(seasonWord(league, g, GOALSAGAINSTAVERAGE), c.average);
    EXPECT_EQ(seasonWord(league, g, SAVEPERCENTAGE), c.percentage);
    // One game, two goals and three shots give 201 and 1000 - 667 = 333 in each case, so a pass
    // that mixed the two blocks would show here.
    EXPECT_EQ(seasonWord(league, g, GOALIEPLAYOFFS + GOALSAGAINSTAVERAGE), 201);
    EXPECT_EQ(seasonWord(league, g, GOALIEPLAYOFFS + SAVEPERCENTAGE), 1000 - (2000 + 2) / 3);
  }
}

TEST(SeasonValues, SkaterPointsInBothBlocks) {
  struct Case {
    // The sum is stored in 16 bits: 30000 + 30000 = 60000 reads back as 60000 - 65536 = -5536.
    int16_t goals, assists, points;
  } cases[] = {{10, 13, 23}, {0, 0, 0}, {-2, 5, 3}, {30000, 30000, -5536}};
  for (const Case& c : cases) {
    League league;
    const uint16_t s = league.player(0, 9, 'D', "Sam", "Skate");
    // The 999 here and the -7 of the play-offs are stale totals that the pass must replace, not
    // add to.
    league.stat(s, GOALS, c.goals).stat(s, ASSISTS, c.assists).stat(s, POINTS, 999);
    league.stat(s, SKATERPLAYOFFS + GOALS, 2).stat(s, SKATERPLAYOFFS + ASSISTS, 1);
    league.stat(s, SKATERPLAYOFFS + POINTS, -7);
    league.installTables();
    FIXI();
    EXPECT_EQ(seasonWord(league, s, POINTS), c.points);
    EXPECT_EQ(seasonWord(league, s, SKATERPLAYOFFS + POINTS), 3);
  }
}

TEST(SeasonValues, OnlyTheDerivedWordsChange) {
  League league;
  const uint16_t s = league.player(0, 9, 'C', "Sam", "Skate");
  const uint16_t g = league.player(0, 30, 'G', "Gus", "Goal");
  // Each word of a record gets its own value, so a result computed from the wrong word, or stored
  // in the wrong place, changes the comparison below.
  for (int offset = 0; offset < SKATERSEASONBYTES; offset += 2) league.stat(s, offset, 100 + offset);
  for (int offset = 0; offset < GOALIESEASONBYTES; offset += 2) league.stat(g, offset, 200 + offset);
  league.installTables();
  FIXI();
  std::vector<uint8_t> expected = league.season;
  // Patches the expected image at the player's own statistics; everything not patched must equal
  // the bytes before the pass.
  auto put = [&](uint16_t key, int offset, int16_t value) {
    PUTWORDI(expected.data() + league.seasonOffset(key), static_cast<int16_t>(offset), value);
  };
  // The word at offset n holds 100 + n for the skater and 200 + n for the goalie, so 102 and 104
  // are the goals and assists at offsets 2 and 4.
  put(s, POINTS, 102 + 104);
  put(s, SKATERPLAYOFFS + POINTS, 120 + 122);
  put(g, GOALSAGAINSTAVERAGE, (100 * 214 + 100) / 200);
  put(g, SAVEPERCENTAGE, 1000 - (1000 * 214 + 109) / 218);
  put(g, GOALIEPLAYOFFS + GOALSAGAINSTAVERAGE, (100 * 236 + 111) / 222);
  put(g, GOALIEPLAYOFFS + SAVEPERCENTAGE, 1000 - (1000 * 236 + 120) / 240);
  EXPECT_EQ(bytesOf(SEASONTABLE), expected);
}

TEST(SeasonValues, EmptyKeyTableLeavesSeasonUntouched) {
  League league;
  // With no key record to lead to them, these bytes belong to no player and must stay.
  league.season.assign(100, 0x33);
  league.installTables();
  FIXI();
  EXPECT_EQ(bytesOf(SEASONTABLE), league.season);
}

TEST(SeasonValues, ATrailingPartOfAKeyRecordIsNoRecord) {
  League league;
  const uint16_t g = league.player(0, 30, 'G', "Gus", "Goal");  // statistics at offset 0
  league.stat(g, WINS, 5).stat(g, LOSSES, 3).stat(g, TIES, 2);
  // 30 bytes of a skater's record: its statistics offset would lie behind the file (read
  // as 0 there), so as a record it would overwrite the goalie's ties with points.
  std::vector<uint8_t> partial(30, 0);
  // The position makes the fragment look like a skater, the kind of record that gets points.
  partial[POSITION] = 'C';
  league.key.insert(league.key.end(), partial.begin(), partial.end());
  league.installTables();
  FIXI();
  EXPECT_EQ(seasonWord(league, g, TIES), 2);
}

// A roster decides over the stored team, and of two rosters the later team's wins: the player on
// teams 3 and 7 ends with 7. A player on no team's roster keeps the stored value. The -1 leaves a
// player off the rosters until setRosterSlot places him.
TEST(Rosters, TeamIndexesFollowTheRosters) {
  League league;
  const uint16_t both = league.player(3, 10, 'C', "Two", "Teams");
  setRosterSlot(league, 7, 5, both);                        // also on team 7's roster
  const uint16_t stored = league.player(9, 11, 'L', "Only", "Three", -1);
  setRosterSlot(league, 3, 6, stored);                      // stored 9, rostered by 3
  const uint16_t free = league.player(12, 12, 'R', "No", "Roster", -1);
  const uint16_t empty = league.player(4, 13, 'D', "Empty", "Slot", -1);
  setRosterSlot(league, 2, 0, empty, 0xFF);                 // a slot marked empty names no one
  const uint16_t unlisted = league.player(5, 14, 'D', "Un", "Listed", -1);
  setRosterSlot(league, 26, 0, unlisted);                   // the records behind the teams
  setRosterSlot(league, 27, 0, unlisted);
  league.installTables();
  FIXI();
  EXPECT_EQ(KEYTABLE[both + PLAYERTEAM], 7);
  EXPECT_EQ(KEYTABLE[stored + PLAYERTEAM], 3);
  EXPECT_EQ(KEYTABLE[free + PLAYERTEAM], 12);
  EXPECT_EQ(KEYTABLE[empty + PLAYERTEAM], 4);
  EXPECT_EQ(KEYTABLE[unlisted + PLAYERTEAM], 5);
}

TEST(Rosters, AWordThatIsNoWholeKeyRecordIsSkipped) {
  League league;
  league.player(0, 10, 'C', "A", "One", -1);
  league.player(0, 11, 'C', "B", "Two", -1);
  league.key.resize(league.key.size() + 20, 0x44);  // a partial third record
  const uint16_t length = static_cast<uint16_t>(league.key.size());
  const uint16_t words[] = {
      KEYRECORDSIZE + 1,       // inside, but not a record's start: would set a jersey number
      2 * KEYRECORDSIZE,       // the partial record
      3 * KEYRECORDSIZE,       // behind the file
      1259 * KEYRECORDSIZE,    // far behind the file
      static_cast<uint16_t>(length - 1),
  };
  // One bad word for each of team 5's first slots; both whole records store team 0, so a wrongly
  // accepted word would leave a 5 behind.
  for (size_t i = 0; i < std::size(words); ++i) setRosterSlot(league, 5, static_cast<int>(i), words[i]);
  league.installTables();
  FIXI();
  EXPECT_EQ(bytesOf(KEYTABLE), league.key);
  // bytesOf ends at the table's length, so a write behind it has to be looked for separately.
  for (int i = 0; i < 1022; ++i) ASSERT_EQ(KEYTABLE[length + i], 0) << "guard byte " << i;
}

TEST(Names, CompanionRecordsGetPaddedCopiesOfTheNames) {
  League league;
  league.team(0, "AB", "Twenty Characters Xy", "Twelve Chars");  // 20 and 12 characters
  league.team(1, "CD", "Short", "S");
  // Bytes behind the terminator are not copied; the destination is padded with NULs.
  league.teams[TEAMRECORDSIZE + LONGNAME + 10] = 'Q';
  // A filler that is neither NUL nor a letter of the names tells written padding from bytes the
  // pass left alone.
  league.carteams.assign(league.carteams.size(), 0x7E);
  // Sources without a terminator are copied whole, and nothing is added.
  std::memset(&league.teams[2 * TEAMRECORDSIZE + LONGNAME], 'L', LONGNAMESIZE);
  std::memset(&league.teams[2 * TEAMRECORDSIZE + SHORTNAME], 'S', SHORTNAMESIZE);
  league.installTables();
  FIXI();
  // Takes the full width of a field, NULs included, so the padding is compared too.
  auto field = [](int record, int offset, int width) {
    const uint8_t* at = CARTEAMTABLE + record * CARTEAMRECORDSIZE + offset;
    return std::string(at, at + width);
  };
  using namespace std::string_literals;
  // The 20 characters and one NUL fill the 21-byte field exactly.
  EXPECT_EQ(field(0, LONGNAME, LONGNAMESIZE), "Twenty Characters Xy\0"s);
  EXPECT_EQ(field(0, SHORTNAME, SHORTNAMESIZE), "Twelve Chars\0"s);
  EXPECT_EQ(field(1, LONGNAME, LONGNAMESIZE), "Short" + std::string(16, '\0'));
  EXPECT_EQ(field(1, SHORTNAME, SHORTNAMESIZE), "S" + std::string(12, '\0'));
  EXPECT_EQ(field(2, LONGNAME, LONGNAMESIZE), std::string(21, 'L'));
  EXPECT_EQ(field(2, SHORTNAME, SHORTNAMESIZE), std::string(13, 'S'));
  // The other bytes of a companion record stay, and the trailing records take no part.
  EXPECT_EQ(field(0, 0, 5), std::string(5, '\x7E'));
  // The two names take bytes 5 to 38 (5 + 21 + 13 = 39), so this checks the bytes right behind
  // them.
  EXPECT_EQ(field(0, 39, 37), std::string(37, '\x7E'));
  EXPECT_EQ(field(26, LONGNAME, 5), std::string(5, '\x7E'));
}

TEST(Names, AShortCompanionFileIsNotWrittenPastItsEnd) {
  League league;
  league.team(4, "EE", "Fifth");
  league.team(5, "FF", "Sixth");
  league.carteams.resize(5 * CARTEAMRECORDSIZE + 40, 0x7E);  // records 0..4 and part of 5
  // The resize above shortens the table and so fills nothing; the marks have to be set here.
  std::memset(&league.carteams[5 * CARTEAMRECORDSIZE], 0x7E, 40);
  league.installTables();
  FIXI();
  std::vector<uint8_t> after = bytesOf(CARTEAMTABLE);
  ASSERT_EQ(after.size(), league.carteams.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[4 * CARTEAMRECORDSIZE + LONGNAME])), "Fifth");
  // The 40 bytes left of record 5 would have room for both names, which end at byte 39, yet an
  // incomplete record must get neither.
  EXPECT_EQ(std::vector<uint8_t>(after.begin() + 5 * CARTEAMRECORDSIZE, after.end()),
            std::vector<uint8_t>(40, 0x7E));
  // 22 record lengths from the cut reach past the places where the records of teams 5 to 25 would
  // have been written.
  for (int i = 0; i < 22 * CARTEAMRECORDSIZE; ++i)
    ASSERT_EQ(CARTEAMTABLE[after.size() + i], 0) << "guard byte " << i;
}

TEST(Pass, RunningTwiceChangesNothingMore) {
  League league;
  for (int t = 0; t < 26; ++t) {
    league.team(t, "T" + std::to_string(t), "Team number " + std::to_string(t));
    const uint16_t g = league.player(t, 1, 'G', "G", "Keeper" + std::to_string(t));
    league.stat(g, GAMESPLAYED, static_cast<int16_t>(t + 1)).stat(g, GOALSALLOWED, static_cast<int16_t>(3 * t));
    league.stat(g, SHOTSAGAINST, static_cast<int16_t>(30 * t));
    // The two rosters differ by five teams, so the first pass has indexes to settle: for t = 21
    // the skater starts on team 0 and moves to 21, while for t = 0 he stays on 5.
    const uint16_t s = league.player((t + 5) % 26, 9, 'C', "S", "Shooter" + std::to_string(t));
    league.stat(s, GOALS, static_cast<int16_t>(t)).stat(s, ASSISTS, 2);
    setRosterSlot(league, t, 20, s);  // and on a second roster
  }
  league.installTables();
  FIXI();
  // These copies are taken after the first pass; the second must reproduce all four tables
  // exactly, so its results may not depend on how often it ran.
  const std::vector<uint8_t> key = bytesOf(KEYTABLE), season = bytesOf(SEASONTABLE),
                             teams = bytesOf(TEAMTABLE), carteams = bytesOf(CARTEAMTABLE);
  EXPECT_NE(season, league.season);  // the first pass did change something
  FIXI();
  EXPECT_EQ(bytesOf(KEYTABLE), key);
  EXPECT_EQ(bytesOf(SEASONTABLE), season);
  EXPECT_EQ(bytesOf(TEAMTABLE), teams);
  EXPECT_EQ(bytesOf(CARTEAMTABLE), carteams);
}
