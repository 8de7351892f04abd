// The line check on small teams built in memory: each case breaks one rule.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/line_check.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

// The CHECKLINES tests build a small league in memory, install it as the program's tables, run the
// check under a key script and compare the messages it stopped on with an expected list, order
// included. A message is read off row 1 whenever a key is asked for, so it counts only if the
// check waits for an answer to it. The table of cases covers one team rule by rule; the tests
// after it cover message order, long names, several teams and Esc. CHECKSAMES is also tried
// directly on plain bytes.
std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A key script that also notes the message on row 1 at every key read.
class MessageLog : public console::ScriptedBackend {
 public:
  // The console reads its keys from this object while it lives, so one log must be gone before the
  // next is made.
  MessageLog() { console::setBackend(this); }
  ~MessageLog() override { console::setBackend(nullptr); }
  int readByte(const console::Screen& screen) override {
    // Noted before the key is taken, so the message is kept even if the script has run out.
    messages.push_back(trimmed(screen.rowText(1)));
    return ScriptedBackend::readByte(screen);
  }
  std::vector<std::string> messages;
};

using Messages = std::vector<std::string>;

// Team 0, "Alpha Aces": goalies in roster slots 0 and 1 (further goalies behind the
// skaters), skaters from slot 2; a valid line-up of slots 0 to 19.
fixture::League team0(int records, int goalies, int skaters) {
  fixture::League league(records);
  league.team(0, "ALP", "Alpha Aces");
  for (int i = 0; i < skaters; ++i)
    league.player(0, 1 + i, "CLRD"[i % 4], "Sam", "Skater" + std::to_string(i), 2 + i);
  // With 18 skaters in slots 2 to 19, a third goalie gets slot 20, which the valid line-up does
  // not name.
  for (int g = 0; g < goalies; ++g)
    league.player(0, 30 + g, 'G', "Gus", "Goalie" + std::to_string(g),
                  g < 2 ? g : 2 + skaters + (g - 2));
  fixture::validLines(league, 0);
  return league;
}

// Runs the check with any key but Esc answering every message.
Messages check(int16_t team) {
  MessageLog log;
  // More keys than the longest list expected through this helper, 8 messages for two empty teams;
  // a script that ran dry would end the check with an exception.
  log.keys(std::string(20, ' '));
  CHECKLINES(team);
  return log.messages;
}

// Offsets within one team record. They also index league.teams directly in the cases below,
// because team 0's record comes first.
constexpr int LINE = LINEBLOCK;
constexpr int POWERPLAY1 = LINEBLOCK + 18;
constexpr int DEFENSE3 = LINEBLOCK + 16;

struct CheckCase {
  const char* name;
  int records;  // 28: QRXTYPE 1 (18 skaters), else QRXTYPE 0 (22 skaters)
  int goalies, skaters;
  std::function<void(fixture::League&)> change;
  Messages expected;
};
// A failing case reads as its name, not as bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckRules : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckRules, ReportsExactlyTheBrokenRules) {
  const CheckCase& c = GetParam();
  fixture::League league = team0(c.records, c.goalies, c.skaters);
  if (c.change) c.change(league);
  league.install();
  MODIFIED = 0;
  // Taken after the change and install, so the comparison below shows that the check only reads:
  // no table byte and no MODIFIED flag may move.
  const std::vector<uint8_t> before(TEAMTABLE, TEAMTABLE + league.teams.size());
  EXPECT_EQ(check(0), c.expected);
  EXPECT_EQ(std::vector<uint8_t>(TEAMTABLE, TEAMTABLE + league.teams.size()), before);
  EXPECT_EQ(MODIFIED, 0);
}

// Counts are chosen so that no second rule speaks by accident: ScratchedOnLine has 19 skaters, and
// scratching slot 5 leaves the 18 that QRXTYPE 1 wants.
const CheckCase checkCases[] = {
    {"Valid18", 28, 2, 18, nullptr, {}},
    {"Valid22", 27, 2, 22, nullptr, {}},
    {"ScratchedOnLine", 28, 2, 19,
     [](fixture::League& l) { l.teamByte(0, SCRATCHES, 5); },
     {"Scratched players on line (Alpha Aces)"}},
    {"ScratchedOffTheLinesIsFine", 28, 2, 19,
     [](fixture::League& l) { l.teamByte(0, SCRATCHES, 20); }, {}},
    {"SameTwiceOnPowerPlay", 28, 2, 18,
     [](fixture::League& l) { l.teamByte(0, POWERPLAY1 + 4, l.teams[POWERPLAY1]); },
     {"Same players on same line (Alpha Aces)"}},
    {"SameTwiceOnThirdDefensePair", 28, 2, 18,
     [](fixture::League& l) { l.teamByte(0, DEFENSE3 + 1, l.teams[DEFENSE3]); },
     {"Same players on same line (Alpha Aces)"}},
    {"OneEmptyPosition", 28, 2, 18,
     [](fixture::League& l) { l.teamByte(0, LINE + 39, NOPLAYER); },
     {"Empty line position(s) (Alpha Aces)"}},
    {"TwoEmptyPositionsInOneLine", 28, 2, 18,
     [](fixture::League& l) {
       // Two NOPLAYER bytes in one line are equal, so they break the same-player rule as well; the
       // single one in OneEmptyPosition does not.
       l.teamByte(0, LINE + 0, NOPLAYER);
       l.teamByte(0, LINE + 2, NOPLAYER);
     },
     {"Same players on same line (Alpha Aces)", "Empty line position(s) (Alpha Aces)"}},
    {"ThreeGoalies", 28, 3, 18, nullptr, {"3 goalies (Alpha Aces)"}},
    {"ScratchedThirdGoalieDoesNotCount", 28, 3, 18,
     [](fixture::League& l) { l.teamByte(0, SCRATCHES, 20); }, {}},
    // Slot 1 stays empty but the second goaltender position names it.
    {"EmptyRosterSlotNotCounted", 28, 1, 18, nullptr, {"1 goalies (Alpha Aces)"}},
    {"TwentyTwoSkatersWithQrx1", 28, 2, 22, nullptr, {"22 players (Alpha Aces)"}},
    {"EighteenSkatersWithQrx0", 27, 2, 18, nullptr, {"18 players (Alpha Aces)"}},
    // Bytes outside 0..27 are compared, never followed.
    {"ForeignSlotValuesOnlyCompared", 28, 2, 19,
     [](fixture::League& l) {
       // The two 200s match as a scratched player on a line, but name nobody on the roster, so all
       // 19 skaters are still counted.
       l.teamByte(0, LINE + 39, 200);
       l.teamByte(0, SCRATCHES, 200);
     },
     {"Scratched players on line (Alpha Aces)", "19 players (Alpha Aces)"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, CheckRules, testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckLines, ReportsInFixedOrder) {
  // Of the 20 skaters the one in slot 2 is scratched, which gives the 19 in the last message.
  fixture::League league = team0(28, 1, 20);
  league.teamByte(0, SCRATCHES, 2);             // on forward line 1
  league.teamByte(0, LINE + 1, NOPLAYER);      // forward line 1: empty
  league.teamByte(0, LINE + 2, NOPLAYER);      // ... twice: the same "player" twice
  league.install();
  EXPECT_EQ(check(0), (Messages{"Scratched players on line (Alpha Aces)",
                                "Same players on same line (Alpha Aces)",
                                "Empty line position(s) (Alpha Aces)",
                                "1 goalies (Alpha Aces)", "19 players (Alpha Aces)"}));
}

TEST(CheckLines, LongNameFillingItsFieldIsCutToIt) {
  fixture::League league = team0(28, 2, 19);
  // Fills the whole name field, leaving no end byte in it; the message must stop after 21
  // characters and not run on into the next field.
  for (int i = 0; i < LONGNAMESIZE; ++i) league.teamByte(0, LONGNAME + i, 'N');
  league.teamByte(0, SCRATCHES, 2);
  league.install();
  EXPECT_EQ(check(0), Messages{"Scratched players on line (" + std::string(21, 'N') + ")"});
}

// Teams 0 and 2 have no players; team 1 is valid. Records 3 and 4 are not checked.
fixture::League threeTeams() {
  fixture::League league(5);
  league.team(0, "A", "Team A").team(1, "B", "Team B").team(2, "C", "Team C");
  // Five records mean QRXTYPE 0, so a valid team needs 22 skaters, here in slots 2 to 23.
  for (int i = 0; i < 22; ++i) league.player(1, 1 + i, 'C', "Sam", "S" + std::to_string(i), 2 + i);
  league.player(1, 30, 'G', "Gus", "G0", 0);
  league.player(1, 31, 'G', "Gus", "G1", 1);
  fixture::validLines(league, 1);
  return league;
}

// No scratched message belongs here: unused scratch slots are not matched with empty line
// positions, though both hold NOPLAYER.
Messages emptyTeam(const std::string& name) {
  return {"Same players on same line (" + name + ")", "Empty line position(s) (" + name + ")",
          "0 goalies (" + name + ")", "0 players (" + name + ")"};
}

TEST(CheckLines, EveryTeamInIndexOrderSkippingValidOnes) {
  threeTeams().install();
  Messages expected = emptyTeam("Team A");
  for (const auto& m : emptyTeam("Team C")) expected.push_back(m);
  EXPECT_EQ(check(-1), expected);
}

TEST(CheckLines, EscEndsTheCheckOfEveryTeam) {
  threeTeams().install();
  // Two empty teams give four messages each, so Esc is tried at all 8. With escAt 3 it answers
  // Team A's last message and Team C is never begun, leaving four messages.
  for (int escAt = 0; escAt < 8; ++escAt) {
    MessageLog log;
    for (int k = 0; k < escAt; ++k) log.key('\r');  // Enter goes on like any key
    log.key(27).keys("zzzz");
    CHECKLINES(-1);
    Messages expected = emptyTeam("Team A");
    for (const auto& m : emptyTeam("Team C")) expected.push_back(m);
    expected.resize(escAt + 1);
    EXPECT_EQ(log.messages, expected) << "Esc at message " << escAt;
    EXPECT_EQ(log.pending(), 4u) << "no key read after Esc";
  }
}

TEST(CheckLines, OneTeamOnly) {
  threeTeams().install();
  EXPECT_EQ(check(2), emptyTeam("Team C"));
  EXPECT_EQ(check(1), Messages{});
  EXPECT_EQ(check(3), Messages{}) << "a record behind the listed teams is no team";
}

TEST(CheckSames, AnyTwoEqualBytesOfTheRange) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 1, 100, 100};
  // The last argument is a count, not an end index: (0, 5) stops before the second 1 at index 5,
  // and (0, 6) takes it in.
  EXPECT_EQ(CHECKSAMES(bytes, 0, 5), 0);
  EXPECT_EQ(CHECKSAMES(bytes, 0, 6), 1);  // first and last
  EXPECT_EQ(CHECKSAMES(bytes, 5, 1), 0);
  EXPECT_EQ(CHECKSAMES(bytes, 6, 2), 1);  // empty positions compare like players
}

}  // namespace
