// Every command that works on the entry under the cursor does nothing where there is none:
// on an empty list and with the cursor past the last entry, each key leaves every table
// byte for byte as it was and asks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/bulk_adjust.h"
#include "browser/event.h"
#include "browser/record_editor.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/player_layout.h"
#include "db/saving.h"
#include "db/tables.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace k = console::keys;

namespace {

// Team 0 holds a skater and a goalie; team 3 holds no one.
fixture::League smallLeague() {
  fixture::League league;
  league.team(0, "ALP", "Alpha");
  league.team(3, "EMP", "Empty");
  const uint16_t skater = league.player(0, 11, 'C', "Ann", "Able");
  league.stat(skater, GOALS, 7);
  league.att(skater, SPEED, 10);
  const uint16_t goalie = league.player(0, 1, 'G', "Cy", "Cole");
  league.att(goalie, GLOVELEFT, 10);
  return league;
}

using Tables = fixture::SavedTables;
Tables tables() { return fixture::savedTables(); }

struct EntryKey {
  const char* key;
  int byte;                  // the key as the main loop reads it
  int16_t page;              // the page it acts on: statistics or ratings
  std::function<void()> run;  // what the main loop runs for it
};

void edit() { EDITOI(); }
std::function<void()> bulk(int16_t operation) {
  return [operation] { MULTIATTRIBUTE(operation, 25, 100); };
}

// The keys that act on the entry under the cursor (1, 2, 5 and 6 act on the whole list).
const EntryKey KEYS[] = {
    {"E", 'E', 0, edit},    {"e", 'e', 0, edit},    {"Enter", k::ENTER, 0, edit},
    {"3", '3', 1, bulk(2)}, {"4", '4', 1, bulk(3)},
};

enum class NoEntry { EMPTYLIST, PASTTHEEND };

// The skaters of team 0 (or of the empty team) on a page, with no entry under the cursor.
void showNoEntry(NoEntry where, int16_t page) {
  SORTCNT = KINDPLAYERS;
  COLUMNCNT = page;
  PLAYERCURSORX = page == 0 ? PLAYERCOLGOALS : PLAYERCOLSPEED;
  TEAM = where == NoEntry::EMPTYLIST ? 3 : 0;
  MAKEPLAYERLIST(0);
  if (where == NoEntry::PASTTHEEND) PLAYERCURSORY = PLAYERLISTLINES;
}

}  // namespace

TEST(NoEntryUnderTheCursor, EveryKeyLeavesTheTablesAndAsksNothing) {
  const fixture::League league = smallLeague();
  for (const NoEntry where : {NoEntry::EMPTYLIST, NoEntry::PASTTHEEND}) {
    for (const EntryKey& key : KEYS) {
      SCOPED_TRACE(std::string(where == NoEntry::EMPTYLIST ? "empty list" : "cursor past the end") +
                   ", key " + key.key);
      league.install();
      showNoEntry(where, key.page);
      ASSERT_GT(PLAYERLISTLINES + (where == NoEntry::EMPTYLIST), 0);
      ASSERT_EQ(where == NoEntry::EMPTYLIST, PLAYERLISTLINES == 0);
      ASSERT_EQ(CURSORENTRY(), nullptr);
      const Tables before = tables();
      CLEARSCREEN(0);
      MODIFIED = 0;
      console::ScopedScript script;
      script->keys("5").key(k::ENTER).keys("y");  // what a prompt or question would take

      key.run();

      EXPECT_EQ(tables(), before);
      EXPECT_EQ(MODIFIED, 0);
      EXPECT_EQ(console::screen().rowText(1), std::string(80, ' '));
      EXPECT_EQ(console::screen().rowText(2), std::string(80, ' '));
      EXPECT_EQ(script->pending(), 3u) << "a key was read";
    }
  }
}

// The same keys typed into the main loop on an empty list, together with the trade keys.
TEST(NoEntryUnderTheCursor, TheMainLoopOnAnEmptyList) {
  const fixture::League league = smallLeague();
  for (const EntryKey& key : KEYS) {
    SCOPED_TRACE(std::string("key ") + key.key);
    league.install();
    TEAM = 3;
    const Tables before = tables();
    MODIFIED = 0;
    console::ScopedScript script;
    if (key.page == 1) script->keys("o");  // the ratings page
    script->key(key.byte).keys("tT");
    try {
      EVENT();
    } catch (const console::ScriptEnded&) {
    }
    EXPECT_EQ(PLAYERLISTLINES, 0);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(MODIFIED, 0);
    EXPECT_EQ(console::screen().rowText(2).find(':'), std::string::npos) << "a prompt is shown";
  }
}
