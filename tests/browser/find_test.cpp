// Find (F, f) and find again (F3) on the shown list, through the scripted console.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/event.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/cp437_case.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace k = console::keys;
using console::ScopedScript;

namespace {

// Three teams by name: Aces (30 skaters Skater AA.. so the list runs past one screen),
// Bears (Bob Bear, the goalie Gus Goal, and "Åke Jöns" in code page 437), Cats (Carl Bearson).
fixture::League league() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces");
  l.team(1, "BEA", "Bears");
  l.team(2, "CAT", "Cats");
  l.fillerTeams(3);
  // The last name counts up in two letters: i = 3 gives AD, i = 25 gives AZ, i = 26 goes on to BA
  // and i = 29 ends at BD. In name order a skater's index is therefore also the row in the list of
  // the Aces, which the tests below rely on.
  for (int i = 0; i < 30; ++i)
    l.player(0, i + 1, 'C', "Skater", std::string{static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)}, i < 28 ? -2 : -1);
  l.player(1, 9, 'D', "Bob", "Bear");
  l.player(1, 30, 'G', "Gus", "Goal");
  l.player(1, 11, 'L', "\x8F" "ke", "J\x94ns");  // Åke Jöns
  l.player(2, 12, 'R', "Carl", "Bearson");
  return l;
}

// The name is read from the tables through the entry's RECORD, which depends on the kind of list:
// for teams it is an index, multiplied by the record size, for players and goalies a byte offset
// into KEYTABLE. With no entry under the cursor the result is "(none)", so a comparison fails with
// a readable text.
std::string cursorName() {
  const LISTENTRY* entry = CURSORENTRY();
  if (!entry) return "(none)";
  if (SORTCNT == KINDTEAMS)
    return reinterpret_cast<const char*>(TEAMTABLE + TEAMRECORDSIZE * entry->RECORD + LONGNAME);
  const uint8_t* key = KEYTABLE + entry->RECORD;
  return std::string(reinterpret_cast<const char*>(key + FIRSTNAME)) + " " +
         reinterpret_cast<const char*>(key + LASTNAME);
}

// The main loop is left by the ScriptEnded exception, swallowed here; the tests then look at the
// list state and the screen it left behind.
void run() {
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

struct Case {
  const char* name;
  const char* before;       // keys before the find
  std::vector<int> finds;   // per find: 0 = F with the text, F3 otherwise
  const char* text;
  const char* found;        // the name under the cursor afterwards
};

// The list is in name order, so with "bear" the first find stops at Bob Bear, F3 goes on to Carl
// Bearson and a second F3 comes round to Bob Bear again. "b bear" matches across the space that
// joins first and last name.
const Case cases[] = {
    {"last name, across teams", "*", {0}, "bear", "Bob Bear"},
    {"next after the cursor", "*", {0, k::F3}, "bear", "Carl Bearson"},
    {"wraps round", "*", {0, k::F3, k::F3}, "bear", "Bob Bear"},
    {"first name", "*", {0}, "CARL", "Carl Bearson"},
    {"first last", "*", {0}, "b bear", "Bob Bear"},
    {"folds code page 437: \x94 finds \x99-less \x94", "*", {0}, "J\x99NS", "\x8F" "ke J\x94ns"},
    {"folds \x86 to \x8F", "*", {0}, "\x86ke", "\x8F" "ke J\x94ns"},
    {"goalies list", "*p", {0}, "goal", "Gus Goal"},
    {"teams list by long name", "pp", {0}, "ZETA 25", "Zeta 25"},
    {"F3 without a text asks", "*", {k::F3}, "bob", "Bob Bear"},
    {"only the selected team", "", {0}, "AD", "Skater AD"},
};

}  // namespace

TEST(Find, MovesTheCursorToTheNextMatchingEntry) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    league().install();
    ScopedScript script;
    script->keys(c.before);
    bool asked = false;
    for (int f : c.finds) {
      if (f == 0) script->keys("f");
      else script->ext(f);
      // The text is typed once, after the first key, be it F or F3; later F3 keys reuse it. {0,
      // F3, F3} thus becomes f, bear, Enter, F3, F3.
      if (!asked) script->keys(c.text).key(k::ENTER);  // the first find asks
      asked = true;
    }
    run();
    EXPECT_EQ(cursorName(), c.found);
  }
}

TEST(Find, FoundEntryComesOnScreenAndTheListStaysAsItWas) {
  league().install();
  ScopedScript script;
  script->keys("fskater ad").key(k::ENTER);  // Aces: the 30 skaters and nobody else
  run();
  // Kept from the first run to compare with the second, whose find has to scroll.
  const int16_t lines = PLAYERLISTLINES;
  const uint16_t flag = FLAG;
  EXPECT_EQ(cursorName(), "Skater AD");
  EXPECT_EQ(PLAYERFIRSTLINE, 0);  // on the first page already: only the cursor moves
  EXPECT_EQ(PLAYERCURSORY, 3);

  league().install();
  ScopedScript again;
  again->keys("fSkater BD").key(k::ENTER);
  run();
  EXPECT_EQ(cursorName(), "Skater BD");
  // First line plus cursor row is the index in the list, 29 for BD.
  EXPECT_GT(PLAYERFIRSTLINE + PLAYERCURSORY, 20);
  EXPECT_LT(PLAYERCURSORY, SCREENLINES);
  EXPECT_LE(PLAYERFIRSTLINE + SCREENLINES, PLAYERLISTLINES);  // the page ends on the list
  EXPECT_EQ(PLAYERLISTLINES, lines);
  EXPECT_EQ(FLAG, flag);
  EXPECT_EQ(SORTTYPE, 3);
  // The list begins at screen row 5, so the cursor row is added to that.
  EXPECT_NE(console::screen().rowText(5 + PLAYERCURSORY).find("Skater BD"), std::string::npos);
}

TEST(Find, NotFoundOnRowOneLeavesTheCursorAndTheTitleComesBack) {
  league().install();
  ScopedScript script;
  // Two Downs take the cursor off the first row, so a find that wrongly reset it would show.
  script->ext(k::DOWN).ext(k::DOWN).keys("fnobody").key(k::ENTER);
  run();
  EXPECT_EQ(PLAYERCURSORY, 2);
  const std::string row1 = console::screen().rowText(1);
  EXPECT_NE(row1.find("Not found"), std::string::npos) << row1;
  EXPECT_EQ(row1.find("players"), std::string::npos);

  league().install();
  ScopedScript next;
  // The extra Down both brings the title back and moves the cursor, from 2 to 3.
  next->ext(k::DOWN).ext(k::DOWN).keys("fnobody").key(k::ENTER).ext(k::DOWN);
  run();
  // rfind with position 0 matches only at the start of the row.
  EXPECT_EQ(console::screen().rowText(1).rfind("30 players Statistics Aces", 0), 0u)
      << console::screen().rowText(1);
  EXPECT_EQ(PLAYERCURSORY, 3);
}

TEST(Find, EscAtThePromptFindsNothing) {
  league().install();
  ScopedScript script;
  script->ext(k::DOWN).keys("fbear").key(k::ESC);
  run();
  EXPECT_EQ(PLAYERCURSORY, 1);
  EXPECT_EQ(cursorName(), "Skater AB");
}

TEST(Find, CodePage437Folding) {
  struct Fold { uint8_t capital, small; } folds[] = {
      {'A', 'a'}, {'Z', 'z'}, {128, 135}, {154, 129}, {144, 130}, {142, 132},
      {143, 134}, {146, 145}, {153, 148}, {165, 164}};
  for (const Fold& f : folds) {
    EXPECT_EQ(console::cp437Lower(f.capital), f.small) << int(f.capital);
    // A small letter must fold to itself, or text already in lower case would no longer match.
    EXPECT_EQ(console::cp437Lower(f.small), f.small) << int(f.small);
  }
  // '@' is the code just before 'A', the lower edge of the range that folds.
  EXPECT_EQ(console::cp437Lower('@'), '@');
  EXPECT_EQ(console::cp437Lower(225), 225);  // ß has no capital
  EXPECT_TRUE(console::cp437Contains("\x99sterberg", "\x94STER"));
  EXPECT_FALSE(console::cp437Contains("Oster", "\x94ster"));  // no folding of accents away
  EXPECT_TRUE(console::cp437Contains("abc", ""));
  EXPECT_FALSE(console::cp437Contains("ab", "abc"));
}
