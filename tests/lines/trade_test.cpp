// Trades: roster words exchanged after the question, team indexes following the rosters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/trade.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

constexpr int RED = 0, BLUE = 1, GREEN = 2;  // teams; record 3 is one of the two unlisted

uint16_t rosterWord(int team, int j) {
  return GETU16(TEAMTABLE + TEAMRECORDSIZE * team, ROSTERSLOT(j));
}
int teamOf(uint16_t player) { return KEYTABLE[player + PLAYERTEAM]; }
std::vector<uint8_t> teamsImage() { return {TEAMTABLE, TEAMTABLE + TABLELENGTH(TEAMTABLE)}; }

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

class Trade : public testing::Test {
 protected:
  // Red: Rita Reds in slot 0, Rob Roe in slot 1, fillers up to slot 26, Ron Rim in slot 27.
  // Blue: Bea Blues in slot 0, Ben Bay in slot 27. Both teams have a valid line-up.
  void SetUp() override {
    fixture::League league(5);
    league.team(RED, "RED", "Reds").team(BLUE, "BLU", "Blues").team(GREEN, "GRN", "Greens");
    rita = league.player(RED, 10, 'C', "Rita", "Reds", 0);
    rob = league.player(RED, 11, 'D', "Rob", "Roe", 1);
    for (int j = 2; j < 27; ++j) league.player(RED, 20 + j, 'L', "Fill", "Er" + std::to_string(j), j);
    ron = league.player(RED, 12, 'G', "Ron", "Rim", 27);
    bea = league.player(BLUE, 30, 'R', "Bea", "Blues", 0);
    ben = league.player(BLUE, 31, 'G', "Ben", "Bay", 27);
    fixture::validLines(league, RED);
    fixture::validLines(league, BLUE);
    extra(league);
    league.install();
    MODIFIED = 0;
  }
  virtual void extra(fixture::League&) {}

  // Answers the question with the given key and notes it.
  void trade(uint16_t first, uint16_t second, int answer = 'y') {
    console::ScopedScript keys;
    keys->key(answer);
    TRADEPLAYER(first, second);
    question = trimmed(console::screen().rowText(1));
    EXPECT_EQ(keys->pending(), 0u);
  }

  uint16_t rita = 0, rob = 0, ron = 0, bea = 0, ben = 0;
  std::string question;
};

TEST_F(Trade, FirstSlotOfOneTeamForLastSlotOfAnother) {
  const std::vector<uint8_t> before = teamsImage();
  trade(rita, ben);
  EXPECT_EQ(question, "Trade Rita Reds (RED) for Ben Bay (BLU) ?");
  EXPECT_EQ(rosterWord(RED, 0), ben);
  EXPECT_EQ(rosterWord(BLUE, 27), rita);
  EXPECT_EQ(teamOf(rita), BLUE);
  EXPECT_EQ(teamOf(ben), RED);
  EXPECT_EQ(MODIFIED, 1);
  // Only the two words changed: the other roster bytes and every line block stay.
  std::vector<uint8_t> expected = before;
  for (int i = 0; i < 2; ++i) {
    expected[RED * TEAMRECORDSIZE + ROSTERSLOT(0) + i] = before[BLUE * TEAMRECORDSIZE + ROSTERSLOT(27) + i];
    expected[BLUE * TEAMRECORDSIZE + ROSTERSLOT(27) + i] = before[RED * TEAMRECORDSIZE + ROSTERSLOT(0) + i];
  }
  EXPECT_EQ(teamsImage(), expected);
}

TEST_F(Trade, TwoPlayersOfOneTeamSwapSlotsAndLinePlaces) {
  // Forward line 3, position 1 (block slot 6) names roster slot 8 in the valid line-up.
  const uint8_t lineSlot = TEAMTABLE[RED * TEAMRECORDSIZE + LINEBLOCK + 6];
  ASSERT_EQ(lineSlot, 8);
  const uint16_t onLine = rosterWord(RED, 8);
  TEAMTABLE[RED * TEAMRECORDSIZE + SCRATCHES] = 1;  // Rob is scratched
  trade(onLine, rob);
  EXPECT_EQ(rosterWord(RED, 8), rob) << "Rob now stands on forward line 3";
  EXPECT_EQ(rosterWord(RED, 1), onLine) << "and his counterpart is scratched";
  EXPECT_EQ(TEAMTABLE[RED * TEAMRECORDSIZE + LINEBLOCK + 6], 8);
  EXPECT_EQ(TEAMTABLE[RED * TEAMRECORDSIZE + SCRATCHES], 1);
  EXPECT_EQ(teamOf(rob), RED);
  EXPECT_EQ(teamOf(onLine), RED);
}

TEST_F(Trade, LinePlacesFollowTheRosterSlotAcrossTeams) {
  // Bea (Blue slot 0) is a goaltender of Blue; Rob (Red slot 1) the second of Red.
  trade(bea, rob);
  EXPECT_EQ(TEAMTABLE[BLUE * TEAMRECORDSIZE + LINEBLOCK + 36], 0);
  EXPECT_EQ(rosterWord(BLUE, 0), rob);
  EXPECT_EQ(TEAMTABLE[RED * TEAMRECORDSIZE + LINEBLOCK + 37], 1);
  EXPECT_EQ(rosterWord(RED, 1), bea);
}

class TradeTwoRosters : public Trade {
  // Ron also stands in Green's slot 5 and in slot 3 of record 3, which is no listed team.
  void extra(fixture::League& league) override {
    league.teamWord(GREEN, ROSTERSLOT(5), static_cast<int16_t>(ron));
    league.teamByte(GREEN, ROSTERSLOT(5) + 3, 0);
    league.teamWord(3, ROSTERSLOT(3), static_cast<int16_t>(ron));
    league.teamByte(3, ROSTERSLOT(3) + 3, 0);
  }
};

TEST_F(TradeTwoRosters, ExchangedInEveryListedRoster) {
  ASSERT_EQ(teamOf(ron), GREEN);
  trade(ron, bea);
  EXPECT_EQ(rosterWord(RED, 27), bea);
  EXPECT_EQ(rosterWord(GREEN, 5), bea);
  EXPECT_EQ(rosterWord(BLUE, 0), ron);
  EXPECT_EQ(rosterWord(3, 3), ron) << "records behind the listed teams take no part";
  EXPECT_EQ(teamOf(bea), GREEN) << "the highest team index wins";
  EXPECT_EQ(teamOf(ron), BLUE);
}

TEST_F(Trade, WithHimselfWritesTheSameWordAndCountsAsAChange) {
  const std::vector<uint8_t> before = teamsImage();
  trade(rita, rita);
  EXPECT_EQ(question, "Trade Rita Reds (RED) for Rita Reds (RED) ?");
  EXPECT_EQ(teamsImage(), before);
  EXPECT_EQ(MODIFIED, 1);
}

TEST_F(Trade, DeclinedChangesNothingAndSkipsTheConsistencyPass) {
  for (int answer : {int{'n'}, 13, 27, int{'Y'}}) {
    KEYTABLE[rita + PLAYERTEAM] = GREEN;  // out of step with the rosters
    const std::vector<uint8_t> before = teamsImage();
    MODIFIED = 0;
    trade(rita, ben, answer);
    if (answer == 'Y') {
      EXPECT_EQ(rosterWord(RED, 0), ben) << "upper-case Y answers yes";
      EXPECT_EQ(teamOf(rita), BLUE);
      continue;
    }
    EXPECT_EQ(teamsImage(), before) << "answer " << answer;
    EXPECT_EQ(MODIFIED, 0);
    EXPECT_EQ(teamOf(rita), GREEN) << "no consistency pass after answer " << answer;
  }
}

TEST_F(Trade, PlayersOnNoRosterChangeNothingButThePassRuns) {
  const std::vector<uint8_t> before = teamsImage();
  KEYTABLE[rita + PLAYERTEAM] = GREEN;
  const uint16_t nobody = static_cast<uint16_t>(TABLELENGTH(KEYTABLE));  // behind the last record
  trade(nobody, nobody);
  EXPECT_EQ(teamsImage(), before);
  EXPECT_EQ(MODIFIED, 0);
  EXPECT_EQ(teamOf(rita), RED) << "the consistency pass ran";
}

}  // namespace
