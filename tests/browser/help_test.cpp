// F1 and ? on every screen: a framed window of that screen's keys, and the screen exactly
// as before once a key closes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "browser/event.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/snapshots.h"

namespace k = console::keys;

namespace {

fixture::League league() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces");
  l.fillerTeams(1);
  l.player(0, 9, 'D', "Bob", "Bear");
  l.player(0, 30, 'G', "Gus", "Goal");
  l.game(10, 5, 0, 1, 3, 2).scheduleEnd();
  return l;
}

void run() {
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

struct Case {
  const char* name;
  const char* before;  // keys that open the screen
  bool f1;             // F1, or else ?
  const char* title;   // the window's title
  const char* holds;   // a text the window shows
};

const Case cases[] = {
    {"list F1", "", true, "Keys of the list screen", "Shown: 1 players, Statistics page"},
    {"list ?", "", false, "Keys of the list screen", "find a name"},
    {"list, ratings, play-offs, all", "ou*", true, "Keys of the list screen",
     "Shown: 1 players, Ratings page, play-offs, all teams"},
    {"ratings page names bulk keys", "o", false, "Keys of the list screen", "range for 1 to 6"},
    {"teams list", "pp", true, "Keys of the list screen", "Shown: 26 teams, Statistics (Page 1)"},
    {"schedule F1", "s", true, "Keys of the schedule", "previous, next month"},
    {"schedule ?", "s", false, "Keys of the schedule", "back to the list"},
    {"line editor F1", "l", true, "Keys of the line editor", "Now: the player cursor"},
    {"line editor ?", "l ", false, "Keys of the line editor", "Now: the line cursor"},
    {"number prompt", "7", true, "Keys of a prompt", "in a number: changes the sign"},
    {"text prompt", "w", true, "Keys of a prompt", "Backspace"},
    {"question F1", "X", true, "Keys of a question", "y, Y"},
    {"question ?", "X", false, "Keys of a question", "other keys"},
};

}  // namespace

TEST(Help, ShowsTheKeysOfEachScreenAndRestoresItExactly) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    league().install();
    fixture::SnapshotScript script;
    script.keys(c.before);
    const size_t opened = script.shots.size() + std::string(c.before).size();  // read of the help key
    if (c.f1) script.ext(k::F1);
    else script.keys("?");
    script.keys("x");  // closes the window; nothing else may happen
    run();
    const size_t helpKeys = c.f1 ? 2 : 1;
    ASSERT_EQ(script.shots.size(), opened + helpKeys + 2);
    const fixture::ScreenShot& before = script.shots[opened];
    const fixture::ScreenShot& shown = script.shots[opened + helpKeys];
    const fixture::ScreenShot& after = script.shots[opened + helpKeys + 1];
    const std::string text = shown.text();
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    EXPECT_NE(text.find(c.holds), std::string::npos) << text;
    EXPECT_NE(text.find("\xDA\xC4"), std::string::npos) << "no frame";
    EXPECT_NE(text.find("any key closes"), std::string::npos);
    EXPECT_FALSE(shown.cursorShown);
    EXPECT_TRUE(after == before) << "before:\n" << before.text() << "after:\n" << after.text();
  }
}

TEST(Help, QuestionStillWaitsForItsAnswerAfterHelp) {
  // The save runs for real: into a folder of its own.
  fixture::TempDir dir;
  fixture::InDir in(dir.path());
  const fixture::League l = league();
  l.install();
  fixture::SnapshotScript script;
  script.keys("X?xy");  // save? help, close, yes
  run();
  // The answer after the help was taken: the save ran and reported.
  EXPECT_NE(script.shots.back().text().find("Save completed"), std::string::npos)
      << script.shots.back().text();
  EXPECT_EQ(fixture::readFile(dir.path() / "key.db"), l.key);
}
