// Row 3 of the list screen: the entry under the cursor, the trade mark, unsaved changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "browser/event.h"
#include "console/backend.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/league_lock.h"
#include "support/league.h"
#include "support/snapshots.h"

namespace k = console::keys;

namespace {

fixture::League league() {
  fixture::League l(28);
  l.team(0, "BEA", "Bears");
  l.fillerTeams(1);
  l.player(0, 9, 'D', "Bob", "Bear");
  l.player(0, 14, 'C', "Cid", "Cub");
  l.player(0, 30, 'G', "Gus", "Goal");
  return l;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void run() {
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

constexpr int DOWN[] = {0, k::DOWN};
constexpr int UP[] = {0, k::UP};
constexpr int RIGHT[] = {0, k::RIGHT};
// Right to "jersey number", Enter, two Backspaces, 5, Enter: the jersey becomes 5.
const std::vector<int> EDITJERSEY = {0, k::RIGHT, 13, 8, 8, '5', 13};

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<int> keys(const char* text) { return std::vector<int>(text, text + std::strlen(text)); }
const std::vector<int> down(DOWN, DOWN + 2), up(UP, UP + 2), right(RIGHT, RIGHT + 2);

}  // namespace

TEST(StatusLine, ShowsTheEntryTheMarkAndUnsavedChanges) {
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  // left from column 2, right ending in column 80
  auto at80 = [](std::string left, const std::string& right) {
    left.resize(80 - right.size(), ' ');
    return left + right;
  };
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string shown;  // row 3, trailing blanks cut
  } cases[] = {
      {"at start", {}, " Bob Bear, BEA, D #9"},
      {"after a move", down, " Cid Cub, BEA, C #14"},
      {"on the Ratings page too", down + keys("o"), " Cid Cub, BEA, C #14"},
      {"goalies", keys("p"), " Gus Goal, BEA, G #30"},
      {"the team list names the team", keys("pp"), " Bears (BEA)"},
      {"a mark for a trade", down + keys("t"), at80(" Cid Cub, BEA, C #14", "Trade: Cid Cub")},
      {"the mark stays when the cursor moves", down + keys("t") + up,
       at80(" Bob Bear, BEA, D #9", "Trade: Cid Cub")},
      {"an edit", down + EDITJERSEY, at80(" Cid Cub, BEA, C #5", "Unsaved changes")},
      {"a save clears the mark", down + EDITJERSEY + keys("Xy\r"), " Cid Cub, BEA, C #5"},
      {"the mark and unsaved changes", down + keys("t") + EDITJERSEY,
       at80(" Cid Cub, BEA, C #5", "Trade: Cid Cub  Unsaved changes")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    league().writeTo(dir.path());
    league().install();
    fixture::SnapshotScript script;
    for (int key : c.keys) script.key(key);
    run();
    const fixture::ScreenShot& last = script.shots.back();
    EXPECT_EQ(trimmed(last.row(3)), c.shown);
    if (c.shown.find("Unsaved") != std::string::npos) {
      EXPECT_EQ(last.cells[2 * 80 + 79].attr, 0x0C);  // light red
    }
  }
}

TEST(StatusLine, PromptsTakeRowThreeAndTheStatusComesBack) {
  league().install();
  fixture::SnapshotScript script;
  script.keys("f").key(k::ESC).key(k::ENTER).key(k::ESC);
  run();
  // Reads: f, the Find prompt's Esc, Enter, the position prompt's Esc, and the end. At a
  // prompt row 3 is blank; back on the list it shows the player again.
  ASSERT_EQ(script.shots.size(), 5u);
  EXPECT_EQ(trimmed(script.shots[0].row(3)), " Bob Bear, BEA, D #9");
  EXPECT_EQ(trimmed(script.shots[1].row(3)), "");
  EXPECT_EQ(trimmed(script.shots[2].row(3)), " Bob Bear, BEA, D #9");
  EXPECT_EQ(trimmed(script.shots[3].row(3)), "");
  EXPECT_EQ(trimmed(script.shots.back().row(3)), " Bob Bear, BEA, D #9");
}

TEST(StatusLine, ListOutputHoldsNoStatus) {
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  league().install();
  fixture::SnapshotScript script;
  script.keys("t").keys("w").keys("\b\b\blist.txt\r");
  run();
  const std::string text = fixture::readText(dir.path() / "list.txt");
  EXPECT_EQ(text.find("Trade"), std::string::npos) << text;
  EXPECT_EQ(text.find("Bob Bear, BEA"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);  // header and two skaters
}

TEST(StatusLine, NamesReadOnlyMode) {
  league().install();
  READONLY = 1;  // as when another copy holds the league
  fixture::SnapshotScript script;
  script.ext(k::DOWN);
  run();
  READONLY = 0;
  const fixture::ScreenShot& last = script.shots.back();
  const std::string row3 = trimmed(last.row(3));
  EXPECT_EQ(row3.substr(row3.size() - 9), "read-only") << row3;
  EXPECT_EQ(row3.rfind(" Cid Cub, BEA, C #14", 0), 0u) << row3;
  EXPECT_EQ(last.cells[2 * 80 + 79].attr, 0x0C);
}

TEST(StatusLine, FieldsFilledWithoutANul) {
  // The code shows the 4 characters a code holds, the names their whole fields.
  fixture::League l = league();
  std::memcpy(l.teams.data() + 0, "ABCDE", 5);                     // team 0's code
  std::memcpy(l.teams.data() + 5, "Twentyone-characters!", 21);    // and its long name
  std::memcpy(l.key.data() + 3, "Sixteen-letters!", 16);           // Bob's first name
  const struct {
    const char* name;
    std::vector<int> keys;
    std::string shown;
  } cases[] = {
      {"a player", {}, " Sixteen-letters! Bear, ABCD, D #9"},
      {"a team", keys("pp"), " Twentyone-characters! (ABCD)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    l.install();
    fixture::SnapshotScript script;
    for (int key : c.keys) script.key(key);
    run();
    EXPECT_EQ(trimmed(script.shots.back().row(3)), c.shown);
  }
}
