// Undo (z) and redo (Z) of every kind of change, checked byte for byte against the tables
// before and after it, and the unsaved mark against the saved state.
#include <gtest/gtest.h>

#include "support/other_copy.h"

#include <array>
#include <string>
#include <vector>

#include "browser/event.h"
#include "console/backend.h"
#include "console/keys.h"
#include "db/game_files.h"
#include "db/history.h"
#include "db/league_lock.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "lines/line_editor.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/snapshots.h"

namespace k = console::keys;

namespace {

using Tables = fixture::SavedTables;
Tables tables() { return fixture::savedTables(); }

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
  return l;
}

// A key script: letters are keys, R Right, D Down, E Enter, B Backspace, S Esc.
std::vector<int> script(const std::string& text) {
  std::vector<int> keys;
  for (char c : text) switch (c) {
      case 'R': keys.insert(keys.end(), {0, k::RIGHT}); break;
      case 'D': keys.insert(keys.end(), {0, k::DOWN}); break;
      case 'E': keys.push_back(k::ENTER); break;
      case 'B': keys.push_back(k::BACKSPACE); break;
      case 'S': keys.push_back(k::ESC); break;
      default: keys.push_back(static_cast<unsigned char>(c));
    }
  return keys;
}

// Runs the main loop on the installed league with these keys; the screen at the end.
fixture::ScreenShot run(const std::string& keys) {
  fixture::SnapshotScript s;
  for (int key : script(keys)) s.key(key);
  LEDITX = LEDITY = LEDITMODE = 0;  // the line editor's cursors last from visit to visit
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
  return s.shots.back();
}

struct Case {
  const char* name;
  const char* change;  // keys that make one change
  const char* what;    // the name the status line gives it
};

const Case cases[] = {
    {"edit of a byte", "REBB5E", "edit of jersey number, Bob Bear"},
    {"edit that the consistency pass follows", "RRRRE9E", "edit of goals, Bob Bear"},
    {"edit of a letter", "EBLE", "edit of position, Bob Bear"},
    {"bulk step of all listed", "o2", "all listed ratings up"},
    {"bulk step of one player", "o4", "ratings up, Bob Bear"},
    {"bulk step of one column", "oR6", "column up for all listed (speed)"},
    {"trade", "t+Ty", "trade of Bob Bear for Dan Doe"},
    {"scratch in the line editor", "lES", "scratch change of Bob Bear, Aces"},
    {"line change in the line editor", "l ES", "line change: Bob Bear at Forward line 1, Aces"},
};

}  // namespace

TEST(Undo, EachKindOfChangeIsUndoneAndRedoneExactly) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    league().install();
    const Tables before = tables();
    run(c.change);
    const Tables after = tables();
    ASSERT_NE(after, before) << "the change changed nothing";
    ASSERT_EQ(MODIFIED, 1);

    league().install();
    fixture::ScreenShot undone = run(std::string(c.change) + "z");
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(MODIFIED, 0) << "back to the state as loaded";
    EXPECT_NE(undone.row(3).find(std::string("Undone: ") + c.what), std::string::npos) << undone.row(3);

    league().install();
    fixture::ScreenShot redone = run(std::string(c.change) + "zZ");
    EXPECT_EQ(tables(), after);
    EXPECT_EQ(MODIFIED, 1);
    EXPECT_NE(redone.row(3).find(std::string("Redone: ") + c.what), std::string::npos) << redone.row(3);
  }
}

TEST(Undo, StepByStepInOrderBackToTheStartAndForwardAgain) {
  const std::string changes[] = {"REBB5E", "o2", "R", "3", "oD", "t+Ty"};  // moves between
  league().install();
  std::vector<Tables> states{tables()};
  std::string keys;
  for (const std::string& change : changes) {
    keys += change;
    league().install();
    run(keys);
    if (tables() != states.back()) states.push_back(tables());
  }
  ASSERT_EQ(states.size(), 5u);  // four changes, and moves that change nothing
  for (size_t undos = 1; undos <= 5; ++undos) {
    SCOPED_TRACE(undos);
    league().install();
    const fixture::ScreenShot shot = run(keys + std::string(undos, 'z'));
    EXPECT_EQ(tables(), states[undos < 5 ? 4 - undos : 0]);
    if (undos == 5) {
      EXPECT_NE(shot.row(3).find("Nothing to undo"), std::string::npos) << shot.row(3);
    }
  }
  league().install();
  const fixture::ScreenShot shot = run(keys + "zzzzZZZZZ");
  EXPECT_EQ(tables(), states[4]);
  EXPECT_NE(shot.row(3).find("Nothing to redo"), std::string::npos) << shot.row(3);

  // A change after undoing ends the steps that were undone.
  league().install();
  run(keys + "zzo" "2" "Z");
  EXPECT_EQ(HISTORYREDOABLE(), 0u);
  EXPECT_EQ(HISTORYUNDOABLE(), 3u);
}

TEST(Undo, TheUnsavedMarkFollowsTheSavedState) {
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  league().writeTo(dir.path());
  league().install();
  // An edit, a save, a second edit; then undo and redo across the saved state.
  const std::string saved = "REBB5E" "XyE" "EBB7E";
  struct Step {
    const char* more;
    int modified;
    bool markShown;
  } steps[] = {{"", 1, true}, {"z", 0, false}, {"zz", 1, true}, {"zzZ", 0, false},
               {"zzZZ", 1, true}, {"zR", 0, false}, {"zEBB8E", 1, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.more);
    league().writeTo(dir.path());
    league().install();
    const fixture::ScreenShot shot = run(saved + s.more);
    EXPECT_EQ(MODIFIED, s.modified);
    EXPECT_EQ(shot.row(3).find("Unsaved changes") != std::string::npos, s.markShown) << shot.row(3);
  }
  // The save kept the history: everything back to the start is still undone.
  league().writeTo(dir.path());
  league().install();
  const Tables start = tables();
  run(saved + "zz");
  EXPECT_EQ(tables(), start);
  EXPECT_EQ(MODIFIED, 1);  // the files hold the first edit
}

TEST(Undo, AfterANewChangeTheMarkClearsOnlyWhileTheSavedStateIsInTheHistory) {
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  // Edit A undone back to the files' state, then edit B: the files' state is still the
  // step before B. Or A saved, undone, then C: the step that was saved has been let go,
  // so no undo or redo gets back to the files' state again.
  const std::string a = "REBB5E", b = "EBB7E", saved = a + "XyE";
  struct Step {
    std::string keys;
    int modified;
  } steps[] = {
      {a, 1},                 {a + "z", 0},          {a + "z" + b, 1},
      {a + "z" + b + "z", 0}, {a + "z" + b + "zZ", 1}, {saved, 0},
      {saved + "z", 1},       {saved + "z" + b, 1},  {saved + "z" + b + "z", 1},
      {saved + "z" + b + "zZ", 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    league().writeTo(dir.path());
    league().install();
    const fixture::ScreenShot shot = run(s.keys);
    EXPECT_EQ(MODIFIED, s.modified);
    EXPECT_EQ(shot.row(3).find("Unsaved changes") != std::string::npos, s.modified == 1)
        << shot.row(3);
    // The mark tells the truth: the tables differ from the files exactly when it is on.
    const bool differ = fixture::readFile(dir.path() / "key.db") != fixture::bytesOf(KEYTABLE);
    EXPECT_EQ(differ, s.modified == 1);
  }
}

TEST(Undo, LineEditorUndoesOnlyItsOwnChanges) {
  league().install();
  const Tables start = tables();
  league().install();
  run("lE");
  const Tables scratched = tables();
  ASSERT_NE(scratched, start);

  league().install();
  fixture::ScreenShot shot = run("lEz");
  EXPECT_EQ(tables(), start);
  EXPECT_NE(shot.row(2).find("Undone: scratch change of"), std::string::npos) << shot.row(2);
  league().install();
  shot = run("lEzZ");
  EXPECT_EQ(tables(), scratched);
  EXPECT_NE(shot.row(2).find("Redone: scratch change of"), std::string::npos) << shot.row(2);

  // A change made on the list is not undone from the line editor, but is from the list.
  league().install();
  run("o2");
  const Tables bulk = tables();
  league().install();
  shot = run("o2lz");
  EXPECT_EQ(tables(), bulk);
  EXPECT_NE(shot.row(2).find("Nothing to undo here"), std::string::npos) << shot.row(2);
  league().install();
  run("o2lzSz");
  EXPECT_EQ(tables(), start);
}

TEST(Undo, ChangesUnsavedBeforeTheRunStayUnsaved) {
  // The loop starts with MODIFIED set: undoing to its start must not say "saved".
  league().install();
  MODIFIED = 1;
  const fixture::ScreenShot shot = run("REBB5Ez" "o");
  EXPECT_EQ(MODIFIED, 1);
  EXPECT_NE(shot.row(3).find("Unsaved changes"), std::string::npos) << shot.row(3);
}

TEST(Undo, ReadOnlyRefusedSaveKeepsTheSavedState) {
  // Read-only while another copy holds the league: X writes nothing, so undoing the edit
  // still returns to the files' state.
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  fixture::OtherCopy other;
  ASSERT_TRUE(other.held());
  league().install();
  READONLY = 1;
  run("REBB5E" "X" "E" "z");
  READONLY = 0;
  EXPECT_EQ(MODIFIED, 0);
}
