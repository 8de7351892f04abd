// A read-only copy (another copy holds the league's lock) takes no change: every key that
// would change a table says why on row 1 and leaves the tables as they were, while browsing
// keys work; once the other copy has gone, the first change takes the lock and is kept.
#include <gtest/gtest.h>

#include "support/other_copy.h"

#include <string>
#include <vector>

#include "browser/event.h"
#include "stats/filter.h"
#include "console/backend.h"
#include "console/keys.h"
#include "db/league_lock.h"
#include "db/os_files.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "lines/line_editor.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/snapshots.h"

namespace k = console::keys;

namespace {

// Aces (Bob Bear, Cid Cub, a goalie) and Bears (Dan Doe), in valid lines.
fixture::League league() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces");
  l.team(1, "BEA", "Bears");
  l.fillerTeams(2);
  const uint16_t bob = l.player(0, 9, 'D', "Bob", "Bear");
  l.stat(bob, GOALS, 4).stat(bob, ASSISTS, 3).stat(bob, POINTS, 7);
  l.player(0, 14, 'C', "Cid", "Cub");
  l.player(0, 30, 'G', "Gus", "Goal");
  l.player(1, 11, 'R', "Dan", "Doe");
  for (uint16_t key = 0; key < 4 * KEYRECORDSIZE; key += KEYRECORDSIZE)
    for (int b = 1; b < SKATERATTBYTES; ++b) l.att(key, b, 10);
  return l;
}

// A key script: letters are keys, R Right, D Down, E Enter, B Backspace, S Esc, _ Space.
std::vector<int> script(const std::string& text) {
  std::vector<int> keys;
  for (char c : text) switch (c) {
      case 'R': keys.insert(keys.end(), {0, k::RIGHT}); break;
      case 'D': keys.insert(keys.end(), {0, k::DOWN}); break;
      case 'E': keys.push_back(k::ENTER); break;
      case 'B': keys.push_back(k::BACKSPACE); break;
      case 'S': keys.push_back(k::ESC); break;
      case '_': keys.push_back(' '); break;
      default: keys.push_back(static_cast<unsigned char>(c));
    }
  return keys;
}

// Runs the main loop with these keys; the screen when they ran out.
fixture::ScreenShot run(const std::string& keys) {
  fixture::SnapshotScript s;
  for (int key : script(keys)) s.key(key);
  LEDITX = LEDITY = LEDITMODE = 0;
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
  return s.shots.back();
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

class ReadOnly : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(other.held());
    fresh();
  }
  // Each case from the start-up state: the page and list kind last from run to run.
  static void fresh() {
    std::string error;
    SETLISTFILTER("", &error);  // the filter lasts from run to run
    league().install();
    READONLY = 1;
    MODIFIED = 0;
  }
  void TearDown() override { READONLY = 0; }

  fixture::TempDir dir;
  fixture::InDir in{dir.path()};
  fixture::OtherCopy other;
};

// Keys that would change a table in a writable copy (t prepares a trade, z and Z step the
// history, empty here): each is refused the same way.
const struct {
  const char* what;
  const char* keys;
} CHANGING[] = {
    {"Enter on the jersey number", "RE"},
    {"E on the jersey number", "Re"},
    {"1 on the Ratings page", "o1"},
    {"2 on the Ratings page", "o2"},
    {"3 on the Ratings page", "o3"},
    {"4 on the Ratings page", "o4"},
    {"5 on a rating column", "oRRRRR5"},
    {"6 on a rating column", "oRRRRR6"},
    {"t marks for a trade", "t"},
    {"T trades the marked player", "tDT"},
    {"z undoes", "z"},
    {"Z redoes", "Z"},
    {"Enter in the line editor scratches", "LE"},
    {"Enter on a line position", "L_E"},
    {"z in the line editor", "Lz"},
    {"Z in the line editor", "LZ"},
};

TEST_F(ReadOnly, EveryChangingKeyIsRefusedOnRowOne) {
  const fixture::SavedTables before = fixture::savedTables();
  for (const auto& c : CHANGING) {
    SCOPED_TRACE(c.what);
    fresh();
    const fixture::ScreenShot shot = run(c.keys);
    EXPECT_EQ(trimmed(shot.row(1)), READONLYMESSAGE);
    EXPECT_EQ(fixture::savedTables(), before);
    EXPECT_EQ(MODIFIED, 0);
    EXPECT_EQ(shot.row(3).find("Unsaved changes"), std::string::npos) << shot.row(3);
    EXPECT_EQ(shot.row(3).find("Trade:"), std::string::npos) << shot.row(3);
  }
  EXPECT_EQ(READONLYMESSAGE, std::string("Read-only: another copy of the program has this league open"));
}

// Browsing, the range of the bulk keys, find and help go on as in any copy.
TEST_F(ReadOnly, BrowsingKeysWork) {
  const struct {
    const char* what;
    const char* keys;
    int row;
    const char* shows;
  } cases[] = {
      {"O shows the next page", "o", 4, "SHT"},
      {"7 asks for the range", "7", 2, "New minimum:"},
      {"F asks for a name", "F", 2, "Find:"},
      {"V sets a filter", "vGP>=0E", 2, "Filter: GP>=0"},
      {"? shows the help", "?", 0, "Keys of the list screen"},
      {"1 off the Ratings page does nothing and says nothing", "1", 1, "players Statistics Aces"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const fixture::ScreenShot shot = run(c.keys);
    const std::string text = c.row ? shot.row(c.row) : shot.text();
    EXPECT_NE(text.find(c.shows), std::string::npos) << shot.text();
    EXPECT_EQ(shot.text().find("Read-only: another"), std::string::npos) << shot.text();
  }
}

// The other copy has quit and nothing changed on disk: the edit takes the lock and is kept.
TEST_F(ReadOnly, AChangeTakesTheLockOnceTheOtherCopyHasGone) {
  other.release();
  const fixture::ScreenShot shot = run("REBB5E");
  EXPECT_EQ(READONLY, 0);
  EXPECT_EQ(MODIFIED, 1);
  EXPECT_NE(shot.row(3).find("Unsaved changes"), std::string::npos) << shot.row(3);
  UNLOCKFOLDER();
}

}  // namespace
