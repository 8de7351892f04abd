// V on the list screen, through the scripted console: the shown list against the rows that
// pass, computed here from the unfiltered list and the values the rows show; the prompt
// (Esc keeps, empty clears, errors); the filter through sort, page, season, Changes and kind;
// a kind that lacks a column; find, edit and undo on a filtered list; rows 1 and 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "browser/event.h"
#include "browser/list_filter.h"
#include "browser/list_output.h"
#include "console/keys.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/cell_value.h"
#include "stats/column_list.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/snapshots.h"

namespace k = console::keys;

namespace {

// Aces: three defensemen and a centre with games played 25, 20, 10, 0 (the play-off games
// otherwise: 2, 6, 4, 0), two goalies; Bears: two skaters. season.old holds 20 games for
// Bob, so that under Changes he has played 5.
fixture::League league() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces");
  l.team(1, "BEA", "Bears");
  l.fillerTeams(2);
  struct Skater {
    int team, jersey;
    char position;
    const char *first, *last;
    int gp, playoffGp, plusMinus, speed;
  } skaters[] = {
      {0, 9, 'D', "Bob", "Bear", 25, 2, 5, 3},   {0, 4, 'D', "Dan", "Dale", 20, 6, -3, 9},
      {0, 14, 'C', "Cid", "Cub", 10, 4, 0, 4},   {0, 2, 'D', "Eli", "Elm", 0, 0, 0, 15},
      {1, 11, 'R', "Ike", "Berg", 30, 1, 7, 2},  {1, 5, 'D', "Jon", "Bergman", 22, 3, -1, 12},
  };
  for (const Skater& s : skaters) {
    const uint16_t key = l.player(s.team, s.jersey, s.position, s.first, s.last);
    l.stat(key, GAMESPLAYED, static_cast<int16_t>(s.gp))
        .stat(key, GAMESPLAYED + SKATERPLAYOFFS, static_cast<int16_t>(s.playoffGp))
        .stat(key, PLUSMINUS, static_cast<int16_t>(s.plusMinus))
        .att(key, SPEED, static_cast<uint8_t>(s.speed));
  }
  const uint16_t gus = l.player(0, 30, 'G', "Gus", "Goal");
  l.stat(gus, GAMESPLAYED, 12);
  const uint16_t hal = l.player(0, 31, 'G', "Hal", "Hart");
  l.stat(hal, GAMESPLAYED, 3);
  l.snapshot();
  l.oldStat(0, GAMESPLAYED, 20);  // Bob, the first key record
  return l;
}

void install() {
  std::string error;
  ASSERT_TRUE(SETLISTFILTER("", &error)) << error;
  league().install();
}

// Keys: letters as typed; in braces a name: {E} Enter, {S} Esc, {B} Backspace, {D} Down,
// {F} F3, {Z} the whole prompt text erased (Backspaces).
std::vector<int> script(const std::string& text) {
  std::vector<int> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}') {
      switch (text[i + 1]) {
        case 'E': keys.push_back(k::ENTER); break;
        case 'S': keys.push_back(k::ESC); break;
        case 'B': keys.push_back(k::BACKSPACE); break;
        case 'D': keys.insert(keys.end(), {0, k::DOWN}); break;
        case 'F': keys.insert(keys.end(), {0, k::F3}); break;
        case 'Z': keys.insert(keys.end(), 80, k::BACKSPACE); break;
        default: ADD_FAILURE() << text;
      }
      i += 2;
    } else {
      keys.push_back(static_cast<unsigned char>(text[i]));
    }
  }
  return keys;
}

// Runs the main loop with these keys; the screens at every key read.
std::vector<fixture::ScreenShot> run(const std::string& keys) {
  fixture::SnapshotScript s;
  for (int key : script(keys)) s.key(key);
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
  return s.shots;
}

std::vector<uint16_t> shownRecords() {
  std::vector<uint16_t> records;
  for (int n = 0; n < PLAYERLISTLINES; ++n) records.push_back(PLAYERITABLE[n].RECORD);
  return records;
}

std::string nameOf(uint16_t record) { return SORTCNT == KINDTEAMS ? TEAMNAME(record) : PLAYERNAME(record); }

std::string names(const std::vector<uint16_t>& records) {
  std::string all;
  for (uint16_t r : records) all += nameOf(r) + "; ";
  return all;
}

// "ACE D 09": the team, position and number columns of a player's row.
std::string rowMark(uint16_t record) {
  const uint8_t* key = KEYTABLE + record;
  char number[4];
  std::snprintf(number, sizeof number, "%02d", key[JERSEYNUMBER]);
  return TEAMCODETEXT(key[PLAYERTEAM], TEAMCODECHARACTERS) + " " + static_cast<char>(key[POSITION]) + " " + number;
}

using Passes = std::function<bool(const LISTENTRY&)>;
int number(int16_t column, const LISTENTRY& e) { return COLUMNVALUE(SORTCNT, column, e).number; }
std::string text(int16_t column, const LISTENTRY& e) { return COLUMNVALUE(SORTCNT, column, e).text; }

// The list the state left by the run shows without a filter, cut down to the entries that
// pass, in its order (and in *whole the unfiltered count); the filter is set again afterwards.
std::vector<uint16_t> expectedRecords(const Passes& passes, int* whole) {
  const std::string kept = LISTFILTERTEXT();
  std::string error;
  EXPECT_TRUE(SETLISTFILTER("", &error));
  MAKEPLAYERLIST(0);
  std::vector<uint16_t> records;
  for (int n = 0; n < PLAYERLISTLINES; ++n)
    if (passes(PLAYERITABLE[n])) records.push_back(PLAYERITABLE[n].RECORD);
  *whole = PLAYERLISTLINES;
  EXPECT_TRUE(SETLISTFILTER(kept, &error)) << error;
  MAKEPLAYERLIST(0);
  return records;
}

std::string trimmed(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

std::string stripped(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : trimmed(s.substr(first));
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

struct Case {
  const char* what;
  const char* keys;  // the filter is set with V; keys before and after it
  const char* filter;
  Passes passes;
};

const Case CASES[] = {
    {"games played", "", "GP>=20", [](const LISTENTRY& e) { return number(PLAYERCOLGAMESPLAYED, e) >= 20; }},
    {"by export name, quoted", "", "'games played'<20",
     [](const LISTENTRY& e) { return number(PLAYERCOLGAMESPLAYED, e) < 20; }},
    {"position and games, all teams", "*", "P=D and GP>=20",
     [](const LISTENTRY& e) { return text(PLAYERCOLPOSITION, e) == "D" && number(PLAYERCOLGAMESPLAYED, e) >= 20; }},
    {"speed as shown (5 x r + 25)", "*", "SPD<50", [](const LISTENTRY& e) { return number(PLAYERCOLSPEED, e) < 50; }},
    {"team list", "*", "T=BEA", [](const LISTENTRY& e) { return text(PLAYERCOLTEAM, e) == "BEA"; }},
    {"name holds a text", "*", "name~berg",
     [](const LISTENTRY& e) { return contains(PLAYERNAME(e.RECORD), "Berg"); }},
    {"or", "*", "+/-<0 or GP=0",
     [](const LISTENTRY& e) { return number(PLAYERCOLPLUSMINUS, e) < 0 || number(PLAYERCOLGAMESPLAYED, e) == 0; }},
    // The filter set first, then the list changed under it.
    {"through the sort order", "*", "GP>=20", [](const LISTENTRY& e) { return number(PLAYERCOLGAMESPLAYED, e) >= 20; }},
    {"through the play-offs", "*", "GP>=4", [](const LISTENTRY& e) { return number(PLAYERCOLGAMESPLAYED, e) >= 4; }},
    {"through Changes", "", "GP>=5", [](const LISTENTRY& e) { return number(PLAYERCOLGAMESPLAYED, e) >= 5; }},
    {"through the page and the sort column", "*", "P=D", [](const LISTENTRY& e) { return text(PLAYERCOLPOSITION, e) == "D"; }},
    {"through the team", "", "P=D", [](const LISTENTRY& e) { return text(PLAYERCOLPOSITION, e) == "D"; }},
    {"goalies", "p", "GP>=10", [](const LISTENTRY& e) { return number(GOALIECOLGAMESPLAYED, e) >= 10; }},
    {"on to the goalies", "*", "GP>=10", [](const LISTENTRY& e) { return number(GOALIECOLGAMESPLAYED, e) >= 10; }},
};
// What each case does after setting the filter (same order as CASES).
const char* const AFTER[] = {"", "", "", "", "", "", "", "/", "u", "i", "o>>", "+", "", "p"};
static_assert(std::size(AFTER) == std::size(CASES));

}  // namespace

TEST(Filter, ShowsExactlyTheEntriesThatPass) {
  for (size_t i = 0; i < std::size(CASES); ++i) {
    const Case& c = CASES[i];
    SCOPED_TRACE(c.what);
    install();
    const auto shots = run(std::string(c.keys) + "v" + c.filter + "{E}" + AFTER[i]);
    EXPECT_EQ(LISTFILTERTEXT(), c.filter);
    const std::vector<uint16_t> shown = shownRecords();
    int whole = 0;
    const std::vector<uint16_t> expected = expectedRecords(c.passes, &whole);
    EXPECT_EQ(names(shown), names(expected));
    // Every case keeps some entries and drops others, or it would show nothing.
    EXPECT_GT(shown.size(), 0u);
    EXPECT_LT(static_cast<int>(shown.size()), whole);
    const fixture::ScreenShot& last = shots.back();
    EXPECT_TRUE(contains(last.row(1), "Filter on ")) << last.row(1);
    EXPECT_TRUE(contains(last.row(2), std::string("Filter: ") + c.filter)) << last.row(2);
    // The rows on the screen are the entries shown, in order (by team, position and number,
    // which every page of the players and goalies shows).
    for (size_t n = 0; n < shown.size(); ++n)
      EXPECT_TRUE(contains(last.row(5 + static_cast<int>(n)), rowMark(shown[n]))) << n << last.text();
    EXPECT_EQ(trimmed(last.row(5 + static_cast<int>(shown.size()))), "");
  }
}

TEST(Filter, PromptOffersTheFilterEscKeepsItEmptyClearsIt) {
  install();
  auto shots = run("vGP>=20{E}v");
  EXPECT_EQ(trimmed(shots.back().row(2)), "Filter: GP>=20");

  install();
  run("vGP>=20{E}v and P=C{S}");
  EXPECT_EQ(LISTFILTERTEXT(), "GP>=20");
  EXPECT_EQ(PLAYERLISTLINES, 2);  // Bob and Dan

  install();
  shots = run("vGP>=20{E}v{Z}{E}");
  EXPECT_FALSE(LISTFILTERON());
  EXPECT_EQ(PLAYERLISTLINES, 4);
  EXPECT_FALSE(contains(shots.back().row(1), "Filter"));
  EXPECT_EQ(trimmed(shots.back().row(2)), "Sorted by name (ascending order) (position)");

  install();  // Esc with no filter set leaves none
  run("vGP>1{S}");
  EXPECT_FALSE(LISTFILTERON());
}

TEST(Filter, ABadTextShowsItsErrorAndKeepsTheFilter) {
  const struct {
    const char* text;
  } bad[] = {{"GPP>=1"}, {"GP>="}, {"GP>=20 and"}, {"(GP>1"}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    install();
    std::string expected;
    ASSERT_FALSE(SETLISTFILTER(c.text, &expected));
    const auto shots = run(std::string("vP=D{E}v{Z}") + c.text + "{E}");
    EXPECT_EQ(stripped(shots.back().row(1)), "Filter: " + expected);
    EXPECT_EQ(LISTFILTERTEXT(), "P=D");
    EXPECT_EQ(PLAYERLISTLINES, 3);
  }
  std::string error;
  ASSERT_FALSE(SETLISTFILTER("GPP>=1", &error));
  EXPECT_EQ(error, "unknown column 'GPP' at 1");
}

// +/- is a skaters' column: the goalies and the teams are shown whole, each says why once,
// and row 1 says that the filter is off there; the players are filtered again on return.
TEST(Filter, AKindThatLacksAColumnIsToldOnceAndShownWhole) {
  install();
  auto shots = run("*v+/-<0{E}p");
  EXPECT_TRUE(contains(shots.back().row(1), "Filter not applied here: ")) << shots.back().row(1);
  EXPECT_TRUE(contains(shots.back().row(1), LISTFILTERERROR(KINDGOALIES))) << shots.back().row(1);
  EXPECT_FALSE(LISTFILTERERROR(KINDGOALIES).empty());
  EXPECT_EQ(PLAYERLISTLINES, 2);

  install();
  shots = run("*v+/-<0{E}p{D}");
  EXPECT_TRUE(contains(shots.back().row(1), "Filter off here ")) << shots.back().row(1);
  EXPECT_FALSE(contains(shots.back().row(1), "Filter not applied")) << shots.back().row(1);

  install();  // round all three kinds and to the goalies again: told no more
  shots = run("*v+/-<0{E}ppp{D}p");
  EXPECT_EQ(SORTCNT, KINDGOALIES);
  EXPECT_TRUE(contains(shots.back().row(1), "Filter off here ")) << shots.back().row(1);
  EXPECT_FALSE(contains(shots.back().row(1), "not applied")) << shots.back().row(1);

  install();
  run("*v+/-<0{E}ppp");
  EXPECT_EQ(SORTCNT, KINDPLAYERS);
  EXPECT_EQ(names(shownRecords()), "Jon Bergman; Dan Dale; ");

  install();  // a new filter is told again
  shots = run("*v+/-<0{E}p{D}v{Z}SPD<50 or +/-<0{E}");
  EXPECT_TRUE(contains(shots.back().row(1), "Filter not applied here: ")) << shots.back().row(1);
}

// All teams' defensemen by last name: Bob Bear, Jon Bergman, Dan Dale, Eli Elm (Ike Berg
// and Cid Cub fail P=D).
TEST(Filter, FindSeesOnlyTheFilteredList) {
  install();
  run("*vP=D{E}fberg{E}");  // unfiltered, Ike Berg would come first
  EXPECT_EQ(nameOf(CURSORENTRY()->RECORD), "Jon Bergman");
  install();
  run("*vP=D{E}fberg{E}{F}");  // the only match: round to itself
  EXPECT_EQ(nameOf(CURSORENTRY()->RECORD), "Jon Bergman");
  install();
  const auto shots = run("*vP=D{E}{D}fcub{E}");
  EXPECT_EQ(nameOf(CURSORENTRY()->RECORD), "Jon Bergman");  // not found: the cursor stays
  EXPECT_TRUE(contains(shots.back().row(1), "Not found")) << shots.back().row(1);
  install();
  run("*vP=D{E}fe{E}{F}{F}");  // Bergman, Dale, Elm (not Ike, not Cid)
  EXPECT_EQ(nameOf(CURSORENTRY()->RECORD), "Eli Elm");
}

// The rule: an edit that makes an entry fail the filter keeps it in view, with its new value,
// until the list is built again (here by / twice); undo builds the list again, and the cursor
// stays on the entry it stood on.
TEST(Filter, AnEditedEntryStaysUntilTheNextRebuildAndUndoBringsItBack) {
  install();
  PLAYERCURSORX = PLAYERCOLGAMESPLAYED;
  run("vGP>=20{E}{E}{Z}5{E}");
  ASSERT_EQ(PLAYERLISTLINES, 2);
  EXPECT_EQ(nameOf(CURSORENTRY()->RECORD), "Bob Bear");
  EXPECT_EQ(COLUMNVALUE(KINDPLAYERS, PLAYERCOLGAMESPLAYED, *CURSORENTRY()).number, 5);

  install();
  PLAYERCURSORX = PLAYERCOLGAMESPLAYED;
  run("vGP>=20{E}{E}{Z}5{E}//");
  EXPECT_EQ(names(shownRecords()), "Dan Dale; ");

  // All teams: Bob Bear, Ike Berg, Jon Bergman, Dan Dale. Ike edited away, the cursor taken
  // to Dan (the third row then), z: Ike is back and the cursor is still on Dan, now fourth.
  install();
  PLAYERCURSORX = PLAYERCOLGAMESPLAYED;
  run("*vGP>=20{E}{D}{E}{Z}5{E}//{D}{D}z");
  EXPECT_EQ(names(shownRecords()), "Bob Bear; Ike Berg; Jon Bergman; Dan Dale; ");
  EXPECT_EQ(nameOf(CURSORENTRY()->RECORD), "Dan Dale");
  EXPECT_EQ(COLUMNVALUE(KINDPLAYERS, PLAYERCOLGAMESPLAYED, PLAYERITABLE[1]).number, 30);
}

TEST(Filter, ListTextIsTheTitleAndTheRowsThatPass) {
  install();
  FLAG |= FLAGALL;
  MAKEPLAYERLIST(0);
  std::string whole;
  ASSERT_TRUE(LISTTEXT(&whole));
  std::string error;
  ASSERT_TRUE(SETLISTFILTER("P=D and GP>=20", &error)) << error;
  MAKEPLAYERLIST(0);
  std::string filtered;
  ASSERT_TRUE(LISTTEXT(&filtered));
  // The same lines as the whole list's, less those of the entries that fail (the Cnt column
  // counting the lines left), under the title.
  std::string expected = "Filter: P=D and GP>=20\n";
  size_t at = 0;
  int line = 0, kept = 0;
  while (at < whole.size()) {
    const size_t end = whole.find('\n', at);
    const std::string text = whole.substr(at, end - at + 1);
    if (line++ == 0) {
      expected += text;
    } else if (contains(text, "Bob Bear") || contains(text, "Dan Dale") || contains(text, "Jon Bergman")) {
      char count[8];
      std::snprintf(count, sizeof count, "%3d", ++kept);
      expected += count + text.substr(3);
    }
    at = end + 1;
  }
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(filtered, expected);
  EXPECT_EQ(LISTFILTERTITLE(KINDTEAMS), "");  // P is no column of the teams: no title
}

TEST(Filter, RowTwoFitsTheSortAndTheFilter) {
  const struct {
    const char* what;
    const char* sort;
    bool descending;
    const char* cursor;
    std::string filter;
    const char* row;
  } cases[] = {
      {"both whole", "name", false, "position", "GP>=20",
       "Sorted by name (ascending order) (position)  Filter: GP>=20"},
      {"the sort shortened", "average penalty minutes per game", true, "penalty killing percentage", "GP>=20",
       "Sorted by average penalty minutes per game (descending)  Filter: GP>=20"},
      {"the filter cut", "name", false, "position", "P=D and GP>=20 and SPD<50 and name~berg and T=ALD,ESG,KES",
       "Sorted by name (ascending)  Filter: P=D and GP>=20 and SPD<50 and name~berg a..."},
      {"both long", "average penalty minutes per game", false, "penalty killing percentage",
       "name~" + std::string(65, 'x'), "Sorted by average penalty minutes per game (ascending)  Filter: name~xxxxxxxx..."},
  };
  std::string error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SETLISTFILTER(c.filter, &error)) << error;
    const std::string row = SORTANDFILTERROW(c.sort, c.descending, c.cursor);
    EXPECT_EQ(row, c.row);
    EXPECT_LE(row.size(), 80u);
  }
  ASSERT_TRUE(SETLISTFILTER("", &error));
}
