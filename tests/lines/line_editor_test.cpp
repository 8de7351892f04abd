// The line editor through the scripted console: keys in, cells and line blocks out.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/backend.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/history.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/line_editor.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

namespace keys = console::keys;

constexpr int ALPHA = 0, BRAVO = 1, CHARLIE = 2, DELTA = 3, ECHO = 4, FOXTROT = 5;
constexpr uint8_t GREY = 0x07, RED = 0x0C;
constexpr uint8_t ACTIVE = 0x67, INACTIVE = 0x57;  // light grey on brown / on magenta

std::string two(int n) {
  char text[8];
  snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Alpha: 28 players entered with falling jersey numbers (roster slot j wears 55 - j), so
// the grid (by jersey) runs against the roster. Bravo: 26, slot j wears 1 + j. Charlie: 13,
// two of them wearing 7. Delta: 4. Echo: none. Foxtrot: 28 on the roster and 4 more on no
// roster, 32 listed.
fixture::League editorLeague() {
  fixture::League league(8);
  league.team(ALPHA, "ALP", "Alpha").team(BRAVO, "BRA", "Bravo").team(CHARLIE, "CHA", "Charlie");
  league.team(DELTA, "DEL", "Delta").team(ECHO, "ECH", "Echo").team(FOXTROT, "FOX", "Foxtrot");
  for (int j = 0; j < 28; ++j)
    league.player(ALPHA, 55 - j, j < 2 ? 'G' : "CLRD"[j % 4], "Al", "Anders" + two(j));
  for (int j = 0; j < 26; ++j) league.player(BRAVO, 1 + j, j < 2 ? 'G' : 'C', "Bo", "Berg" + two(j));
  for (int j = 0; j < 12; ++j) league.player(CHARLIE, 1 + j, j < 2 ? 'G' : 'D', "Cy", "Cole" + two(j));
  league.player(CHARLIE, 7, 'R', "Cy", "Twin");
  for (int j = 0; j < 4; ++j) league.player(DELTA, 1 + j, 'C', "Di", "Dunn" + two(j));
  for (int j = 0; j < 28; ++j) league.player(FOXTROT, 10 + j, j < 2 ? 'G' : 'L', "Fe", "Fox" + two(j));
  for (int k = 0; k < 4; ++k) league.player(FOXTROT, 1 + k, 'C', "Fe", "Free" + two(k), -1);
  fixture::validLines(league, ALPHA);
  return league;
}

// Script letters: U D L R the arrows, E Enter, anything else the key itself.
void queue(console::ScriptedBackend& script, const std::string& text) {
  for (char c : text) switch (c) {
      case 'U': script.ext(keys::UP); break;
      case 'D': script.ext(keys::DOWN); break;
      case 'L': script.ext(keys::LEFT); break;
      case 'R': script.ext(keys::RIGHT); break;
      case 'E': script.key(keys::ENTER); break;
      default: script.key(static_cast<unsigned char>(c));
    }
}

// Notes the whole screen at every key read.
class ScreenLog : public console::ScriptedBackend {
 public:
  ScreenLog() { console::setBackend(this); }
  ~ScreenLog() override { console::setBackend(nullptr); }
  int readByte(const console::Screen& screen) override {
    shots.push_back(screen);
    return ScriptedBackend::readByte(screen);
  }
  std::vector<console::Screen> shots;
};

std::string cellText(char position, int jersey, const std::string& first, const std::string& last) {
  char text[64];
  snprintf(text, sizeof text, "%c %2d %s %s", position, jersey, first.c_str(), last.c_str());
  snprintf(text, sizeof text, "%-25.25s", std::string(text).c_str());
  return text;
}
std::string gridRow(const std::string& c0, const std::string& c1, const std::string& c2) {
  const std::string blank(25, ' ');
  return (c0.empty() ? blank : c0) + " " + (c1.empty() ? blank : c1) + " " +
         (c2.empty() ? blank : c2) + "   ";
}
std::string alphaCell(int g) {  // list entry g of Alpha stands in roster slot 27 - g
  const int j = 27 - g;
  return cellText(j < 2 ? 'G' : "CLRD"[j % 4], 55 - j, "Al", "Anders" + two(j));
}
std::string bravoCell(int g) { return cellText(g < 2 ? 'G' : 'C', 1 + g, "Bo", "Berg" + two(g)); }

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

uint8_t* block(int team) { return TEAMTABLE + TEAMRECORDSIZE * team + LINEBLOCK; }
std::vector<uint8_t> lineBlock(int team) { return {block(team), block(team) + 48}; }
std::vector<uint8_t> scratches(int team) {
  return {block(team) + LINESLOTS, block(team) + LINESLOTS + SCRATCHSLOTS};
}

// The first cell in rows from..to whose attribute is attr, as (column, row); (0, 0) if none.
std::pair<int, int> findAttr(uint8_t attr, int from, int to) {
  for (int row = from; row <= to; ++row)
    for (int col = 1; col <= console::COLUMNS; ++col)
      if (console::screen().attrAt(col, row) == attr) return {col, row};
  return {0, 0};
}
uint8_t gridAttr(int x, int y) { return console::screen().attrAt(1 + 26 * x, 3 + y); }

class LineEditor : public testing::Test {
 protected:
  void SetUp() override {
    editorLeague().install();
    for (int i = 0; i <= FOXTROT; ++i) ASSERT_EQ(TEAMITABLE[i].RECORD, i);  // name order
    LEDITX = LEDITY = LEDITMODE = 0;
    MODIFIED = 0;
    HISTORYSTART();  // as the program does on its league: no earlier test's tables to undo to
  }
  // Opens the editor on a team with the player cursor at (x, y), runs the keys and Esc.
  void run(int team, const std::string& script, int x = 0, int y = 0) {
    TEAM = TEAMCNT = static_cast<int16_t>(team);
    LEDITX = static_cast<int16_t>(x);
    LEDITY = static_cast<int16_t>(y);
    console::ScopedScript keys;
    queue(*keys, script);
    keys->key(keys::ESC);
    LINEEDITOR();
    EXPECT_EQ(keys->pending(), 0u);
  }
};

TEST_F(LineEditor, GridOf28ThenStepTo26LeavesNoOldName) {
  FLAG = FLAGALL;
  SORTTYPE = 3;
  SORTMODE = 0;
  SORTCNT = KINDGOALIES;
  TEAM = TEAMCNT = ALPHA;
  {
    ScreenLog log;
    queue(log, "+");
    log.key(keys::ESC);
    LINEEDITOR();
    ASSERT_EQ(log.shots.size(), 2u);
    const console::Screen& alpha = log.shots[0];
    EXPECT_EQ(trimmed(alpha.rowText(1)), "Alpha");
    EXPECT_EQ(alpha.rowText(3), gridRow(alphaCell(0), alphaCell(10), alphaCell(20)));
    EXPECT_EQ(alpha.rowText(10), gridRow(alphaCell(7), alphaCell(17), alphaCell(27)));
    EXPECT_EQ(alpha.rowText(11), gridRow(alphaCell(8), alphaCell(18), ""));
    EXPECT_EQ(alpha.rowText(12), gridRow(alphaCell(9), alphaCell(19), ""));
    EXPECT_EQ(trimmed(alpha.rowText(13)), "Players 26 Goalies  2 Scratches  0");
    // Forward line 1 holds roster slots 2, 3, 4; defense line 1 slots 14 and 15.
    std::string row15(80, ' ');
    row15.replace(1, 14, "Forward line 1");
    row15.replace(17, 3, "53R").replace(21, 3, "52D").replace(25, 3, "51C");
    row15.replace(45, 14, "Defense line 1");
    row15.replace(61, 3, "41R").replace(65, 3, "40D");
    EXPECT_EQ(alpha.rowText(15), row15);
  }
  const console::Screen& bravo = console::screen();
  EXPECT_EQ(trimmed(bravo.rowText(1)), "Bravo");
  EXPECT_EQ(bravo.rowText(3), gridRow(bravoCell(0), bravoCell(9), bravoCell(18)));
  EXPECT_EQ(bravo.rowText(11), gridRow(bravoCell(8), bravoCell(17), ""));
  EXPECT_EQ(bravo.rowText(12), gridRow("", "", ""));
  EXPECT_EQ(trimmed(bravo.rowText(13)), "Players 24 Goalies  2 Scratches  0");
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(bravo.rowText(row).find("Anders"), std::string::npos) << "row " << row;
  EXPECT_EQ(bravo.rowText(15).substr(17, 11), " ?   ?   ? ");
  // The shown team stays selected; the browser's list settings come back.
  EXPECT_EQ(TEAM, BRAVO);
  EXPECT_EQ(TEAMCNT, BRAVO);
  EXPECT_EQ(FLAG, FLAGALL);
  EXPECT_EQ(SORTTYPE, 3);
  EXPECT_EQ(SORTMODE, 0);
  EXPECT_EQ(SORTCNT, KINDGOALIES);
}

struct CursorCase {
  const char* name;
  int team, x, y;
  const char* keys;
  int endTeam, endX, endY;
};
// A failing case reads as its name, not as bytes.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name << " (keys \"" << c.keys << "\")"; }

class PlayerCursor : public LineEditor, public testing::WithParamInterface<CursorCase> {};

TEST_P(PlayerCursor, MovesOnlyOverPlayers) {
  const CursorCase& c = GetParam();
  run(c.team, c.keys, c.x, c.y);
  EXPECT_EQ(TEAM, c.endTeam);
  EXPECT_EQ(LEDITX, c.endX);
  EXPECT_EQ(LEDITY, c.endY);
  EXPECT_EQ(gridAttr(c.endX, c.endY), ACTIVE);
  EXPECT_EQ(findAttr(ACTIVE, 3, 12), std::make_pair(1 + 26 * c.endX, 3 + c.endY));
}

// Alpha's grid: 10, 10 and 8 rows. Charlie: 5, 5, 3. Delta: 2, 2, 0.
const CursorCase cursorCases[] = {
    {"UpAtTop", ALPHA, 0, 0, "U", ALPHA, 0, 0},
    {"LeftAtLeft", ALPHA, 0, 3, "L", ALPHA, 0, 3},
    {"DownAtBottom", ALPHA, 0, 9, "D", ALPHA, 0, 9},
    {"DownThree", ALPHA, 0, 0, "DDD", ALPHA, 0, 3},
    {"RightIntoShortColumn", ALPHA, 0, 7, "RR", ALPHA, 2, 7},
    {"RightPastShortColumn", ALPHA, 0, 9, "RR", ALPHA, 1, 9},
    {"DownPastShortColumn", ALPHA, 2, 7, "DR", ALPHA, 2, 7},
    {"LeftTwice", ALPHA, 2, 4, "LLL", ALPHA, 0, 4},
    {"NextTeamKeepsOccupiedCell", ALPHA, 2, 5, "+", BRAVO, 2, 5},
    {"NextTeamThirdColumnOfThree", BRAVO, 2, 5, "+", CHARLIE, 2, 2},
    {"ThirdColumnEmpty", BRAVO, 2, 5, "++", DELTA, 1, 0},
    {"OpenedOffThePlayers", DELTA, 2, 9, "", DELTA, 1, 0},
    {"PreviousTeamWraps", ALPHA, 1, 9, "-", FOXTROT, 1, 9},
    {"PreviousTeam", CHARLIE, 2, 2, "-", BRAVO, 2, 2},
    {"ThroughAnEmptyTeam", DELTA, 1, 1, "++", FOXTROT, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Lines, PlayerCursor, testing::ValuesIn(cursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
  const char* name;
  const char* keys;  // after Space, which makes the line cursor active
  int column, row, slot;
};
// A failing case reads as its name, not as bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name << " (keys \"" << c.keys << "\")"; }

class LineCursor : public LineEditor, public testing::WithParamInterface<LineCase> {};

// Moves the line cursor on Bravo, whose lines are empty, and places the first player
// (roster slot 0) there: the highlight and the changed slot show where it stands.
TEST_P(LineCursor, StepsThroughTheCellTable) {
  const LineCase& c = GetParam();
  run(BRAVO, std::string(" ") + c.keys + "E");
  EXPECT_EQ(findAttr(ACTIVE, 14, 25), std::make_pair(c.column, c.row));
  std::vector<uint8_t> expected(48, NOPLAYER);
  expected[c.slot] = 0;
  EXPECT_EQ(lineBlock(BRAVO), expected);
  EXPECT_EQ(console::screen().rowText(c.row).substr(c.column - 1, 3), " 1G");
}

const LineCase lineCases[] = {
    {"Start", "", 18, 15, 0},
    {"UpFromForwardLine1", "U", 18, 15, 0},
    {"LeftFromRowStart", "L", 18, 15, 0},
    {"RightToDefenseLine1", "RRR", 62, 15, 12},
    {"UpFromDefenseLine1", "RRRU", 62, 15, 12},
    {"RightAtRowEnd", "RRRRR", 66, 15, 13},
    {"DownToForwardLine4", "DDD", 18, 18, 9},
    {"DownToPowerPlay1", "DDDD", 16, 20, 18},
    {"LeftFromPowerPlayRowStart", "DDDDL", 16, 20, 18},
    {"DownFromDefense3ToGoaltenders", "RRRDDD", 59, 20, 36},
    {"DownFromGoaltendersToExtraAttackers", "RRRDDDD", 63, 23, 38},
    {"DownFromExtraAttackers", "RRRDDDDD", 63, 23, 38},
    {"UpFromExtraAttackers", "RRRDDDDU", 59, 20, 36},
    {"UpFromGoaltendersToDefense3", "RRRDDDU", 62, 17, 16},
    {"RightFromPowerPlay1ToGoaltender", "DDDDRRRRR", 59, 20, 36},
    {"UpFromPowerPlay1Position4", "DDDDRRRU", 26, 18, 11},
    {"DownFromPowerPlay2Position5", "DDDDRRRRDD", 30, 23, 31},
    {"DownToPenaltyKill2", "DDDDRRRRDDD", 30, 24, 35},
    {"DownFromPenaltyKill2", "DDDDRRRRDDDD", 30, 24, 35},
    {"DownThroughPowerPlay2", "DDDDDD", 18, 23, 28},
    {"UpFromPenaltyKill1", "DDDDDDU", 16, 21, 23},
};

INSTANTIATE_TEST_SUITE_P(Lines, LineCursor, testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditor, SpaceSwapsTheCursorColours) {
  run(BRAVO, "");
  EXPECT_EQ(gridAttr(0, 0), ACTIVE);
  EXPECT_EQ(console::screen().attrAt(18, 15), INACTIVE);
  EXPECT_EQ(gridAttr(0, 1), GREY);
  EXPECT_EQ(console::screen().attrAt(22, 15), GREY);
  run(BRAVO, " ");
  EXPECT_EQ(LEDITMODE, 1);
  EXPECT_EQ(gridAttr(0, 0), INACTIVE);
  EXPECT_EQ(console::screen().attrAt(18, 15), ACTIVE);
  run(BRAVO, " ");
  EXPECT_EQ(LEDITMODE, 0) << "the mode is kept from one visit to the next";
  EXPECT_EQ(gridAttr(0, 0), ACTIVE);
}

TEST_F(LineEditor, ScratchAndUnscratchKeepSlotsPacked) {
  auto withNoPlayer = [](std::vector<uint8_t> front) {
    front.resize(SCRATCHSLOTS, NOPLAYER);
    return front;
  };
  run(BRAVO, "E");
  EXPECT_EQ(scratches(BRAVO), withNoPlayer({0}));
  EXPECT_EQ(MODIFIED, 1);
  EXPECT_EQ(gridAttr(0, 0), 0x6C) << "scratched: light red, cursor kept";
  EXPECT_EQ(trimmed(console::screen().rowText(13)), "Players 24 Goalies  1 Scratches  1");
  run(BRAVO, "E");
  EXPECT_EQ(scratches(BRAVO), withNoPlayer({}));
  EXPECT_EQ(gridAttr(0, 0), ACTIVE);

  run(BRAVO, "EDEDEUE");  // scratch slots 0, 1, 2, then unscratch 1
  EXPECT_EQ(scratches(BRAVO), withNoPlayer({0, 2}));
  EXPECT_EQ(gridAttr(0, 0), RED);
  EXPECT_EQ(gridAttr(0, 1), ACTIVE);
  EXPECT_EQ(gridAttr(0, 2), RED);
  EXPECT_EQ(trimmed(console::screen().rowText(13)), "Players 23 Goalies  1 Scratches  2");

  // Unscratch 0 and 2; scratch 3 to 8 down column 0, then 17 and 16 in column 1.
  run(BRAVO, "E" "DDE" "DEDEDEDEDEDE" "RE" "UE");
  const std::vector<uint8_t> full{3, 4, 5, 6, 7, 8, 17, 16};
  EXPECT_EQ(scratches(BRAVO), full);
  MODIFIED = 0;
  run(BRAVO, "DE");  // a ninth: all eight slots in use, nothing changes
  EXPECT_EQ(scratches(BRAVO), full);
  EXPECT_EQ(MODIFIED, 0);
  EXPECT_EQ(gridAttr(0, 1), ACTIVE);
  EXPECT_EQ(gridAttr(0, 3), RED);
  EXPECT_EQ(trimmed(console::screen().rowText(13)), "Players 16 Goalies  2 Scratches  8");
}

TEST_F(LineEditor, SameJerseyShownScratchedTwice) {
  run(CHARLIE, "RDE");  // list entries 6 and 7 (column 1, rows 1 and 2) both wear 7
  EXPECT_TRUE(scratches(CHARLIE)[0] == 6 || scratches(CHARLIE)[0] == 12);
  EXPECT_EQ(gridAttr(1, 1), 0x6C);
  EXPECT_EQ(gridAttr(1, 2), RED);
  EXPECT_EQ(gridAttr(1, 0), GREY);
  EXPECT_EQ(gridAttr(1, 3), GREY);
  EXPECT_EQ(trimmed(console::screen().rowText(13)), "Players  9 Goalies  2 Scratches  1");
}

TEST_F(LineEditor, PlaceReplaceAndRemove) {
  block(BRAVO)[1] = 7;
  run(BRAVO, " E");  // slot 0 was empty: roster slot 0 goes there
  EXPECT_EQ(block(BRAVO)[0], 0);
  EXPECT_EQ(MODIFIED, 1);
  run(BRAVO, " D RE");  // another player onto forward line 1, position 2, replacing 7
  EXPECT_EQ(block(BRAVO)[1], 1);
  EXPECT_EQ(console::screen().rowText(15).substr(17, 7), " 1G  2G");
  // The line cursor starts on position 1 at every visit; the mode is kept.
  run(BRAVO, "E", 0, 1);  // roster slot 1 onto position 1, replacing slot 0
  EXPECT_EQ(block(BRAVO)[0], 1);
  run(BRAVO, "E", 0, 1);  // again: he stands there, so the cell empties
  EXPECT_EQ(block(BRAVO)[0], NOPLAYER);
  EXPECT_EQ(console::screen().rowText(15).substr(17, 3), " ? ");
  EXPECT_EQ(scratches(BRAVO), std::vector<uint8_t>(SCRATCHSLOTS, NOPLAYER));
}

TEST_F(LineEditor, PlayerOnNoRosterChangesNothing) {
  const std::vector<uint8_t> before = lineBlock(FOXTROT);
  run(FOXTROT, "E E");  // list entry 0 wears 1 and stands on no roster
  EXPECT_EQ(lineBlock(FOXTROT), before);
  EXPECT_EQ(MODIFIED, 0);
}

TEST_F(LineEditor, TeamWithoutPlayers) {
  run(ECHO, "UDLRE", 1, 0);
  const console::Screen& s = console::screen();
  for (int row = 3; row <= 12; ++row) EXPECT_EQ(trimmed(s.rowText(row)), "") << "row " << row;
  EXPECT_EQ(trimmed(s.rowText(13)), "Players  0 Goalies  0 Scratches  0");
  EXPECT_EQ(LEDITX, 1);
  EXPECT_EQ(LEDITY, 0);
  EXPECT_EQ(findAttr(ACTIVE, 3, 12), std::make_pair(0, 0));
  run(ECHO, " RE");  // the line cursor moves but places nobody
  EXPECT_EQ(findAttr(ACTIVE, 14, 25), std::make_pair(22, 15));
  EXPECT_EQ(lineBlock(ECHO), std::vector<uint8_t>(48, NOPLAYER));
  EXPECT_EQ(MODIFIED, 0);
  EXPECT_EQ(findAttr(INACTIVE, 3, 12), std::make_pair(0, 0));
}

TEST_F(LineEditor, MoreThanThirtyPlayersShowTheFirstThirty) {
  run(FOXTROT, "DR", 2, 9);
  const console::Screen& s = console::screen();
  // Jerseys 1 to 4 (on no roster), then roster slots 0 to 25 wearing 10 to 35.
  EXPECT_EQ(s.rowText(3), gridRow(cellText('C', 1, "Fe", "Free00"), cellText('L', 16, "Fe", "Fox06"),
                                  cellText('L', 26, "Fe", "Fox16")));
  EXPECT_EQ(s.rowText(12).substr(52, 25), cellText('L', 35, "Fe", "Fox25"));
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.rowText(row).find("Fox26"), std::string::npos) << "row " << row;
    EXPECT_EQ(s.rowText(row).find("Fox27"), std::string::npos) << "row " << row;
  }
  EXPECT_EQ(trimmed(s.rowText(13)), "Players 30 Goalies  2 Scratches  0");
  EXPECT_EQ(LEDITX, 2);
  EXPECT_EQ(LEDITY, 9);
}

TEST_F(LineEditor, SlotsNamingNoRosteredPlayerShowMarks) {
  uint8_t* b = block(BRAVO);
  b[0] = 27;   // an empty roster slot (Bravo fills 0 to 25)
  b[1] = 50;   // no roster slot number
  b[3] = 5;
  b[LINESLOTS + 0] = 200;
  b[LINESLOTS + 1] = 26;
  run(BRAVO, "");
  const console::Screen& s = console::screen();
  EXPECT_EQ(s.rowText(15).substr(17, 11), "!!  !!   ? ");
  EXPECT_EQ(s.rowText(16).substr(17, 3), " 6C");
  EXPECT_EQ(s.attrAt(18, 15), 0x5C) << "light red under the inactive line cursor";
  EXPECT_EQ(s.attrAt(22, 15), RED);
  EXPECT_EQ(s.attrAt(18, 16), GREY);
  EXPECT_EQ(trimmed(s.rowText(13)), "Players 24 Goalies  2 Scratches  2");
  for (int y = 1; y < 9; ++y) EXPECT_EQ(gridAttr(0, y), GREY) << "no one shown scratched";
  run(BRAVO, " E");  // a placed player replaces the mark
  EXPECT_EQ(b[0], 0);
}

TEST_F(LineEditor, CheckKeyChecksTheShownTeam) {
  {
    console::ScopedScript keys;
    TEAM = TEAMCNT = BRAVO;
    queue(*keys, "c");
    EXPECT_THROW(LINEEDITOR(), console::ScriptEnded);
    EXPECT_EQ(trimmed(console::screen().rowText(1)), "Same players on same line (Bravo)");
    EXPECT_EQ(trimmed(console::screen().rowText(2)), "Press any key to continue");
  }
  run(BRAVO, "C\x1b");  // Esc ends the check; the redraw restores the title
  EXPECT_EQ(trimmed(console::screen().rowText(1)), "Bravo");
  EXPECT_EQ(trimmed(console::screen().rowText(2)), "");
}

TEST_F(LineEditor, SaveKeyAsksFirst) {
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  {
    console::ScopedScript keys;
    TEAM = TEAMCNT = BRAVO;
    queue(*keys, "xX");
    EXPECT_THROW(LINEEDITOR(), console::ScriptEnded);
    EXPECT_EQ(keys->reads(), 2u) << "lower-case x is no command";
    EXPECT_EQ(trimmed(console::screen().rowText(1)), "Are you sure to save?");
  }
  run(BRAVO, "Xn");
  EXPECT_EQ(trimmed(console::screen().rowText(1)), "Bravo");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
