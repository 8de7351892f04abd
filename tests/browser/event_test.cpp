// The main loop driven through the scripted console: keys in, list state and cells out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "browser/event.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "db/game_folder.h"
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

std::string row(int r) { return console::screen().rowText(r); }

// Runs the main loop until the script is used up; true when the loop itself returned.
bool runLoop(ScopedScript& script) {
  (void)script;
  try {
    EVENT();
    return true;
  } catch (const console::ScriptEnded&) {
    return false;
  }
}

// Team 0 ("Aces") with n skaters named Skater AA, AB, ... (name order = creation order),
// the last of them in roster slots; team 1 ("Bears") with one skater and one goalie.
fixture::League bigTeam(int n, bool snapshot = false) {
  fixture::League league(28);
  league.team(0, "ACE", "Aces");
  league.team(1, "BEA", "Bears");
  league.fillerTeams(2);
  for (int i = 0; i < n; ++i) {
    std::string last = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    uint16_t key = league.player(0, i % 98 + 1, 'C', "Skater", last, i < 28 ? -2 : -1);
    league.stat(key, GOALS, static_cast<int16_t>(i % 7));
  }
  league.player(1, 9, 'D', "Bob", "Bear");
  league.player(1, 30, 'G', "Gus", "Goal");
  if (snapshot) league.snapshot();
  return league;
}

}  // namespace

TEST(MainLoop, OpensOnTheFirstTeamsSkatersByNameOnThePositionColumn) {
  bigTeam(3).install();
  ScopedScript script;
  EXPECT_FALSE(runLoop(script));
  EXPECT_EQ(SORTCNT, 0);
  EXPECT_EQ(COLUMNCNT, 0);
  EXPECT_EQ(SORTTYPE, 3);
  EXPECT_EQ(SORTMODE, 1);
  EXPECT_EQ(PLAYERCURSORX, 1);
  EXPECT_EQ(TEAM, 0);  // "Aces" comes first by name
  EXPECT_EQ(row(1).substr(0, 30), "3 players Statistics Aces     ");
  EXPECT_EQ(row(2).rfind("Sorted by name (ascending order) (position) ", 0), 0u) << row(2);
  // The cursor line: brown background, the position cell magenta.
  EXPECT_EQ(console::screen().attrAt(1, 5) >> 4, 6);
  EXPECT_EQ(console::screen().attrAt(9, 5), 0x50);
}

struct NavCase {
  const char* name;
  std::vector<int> scans;  // extended keys pressed, in order
  int first, cursor;       // PLAYERFIRSTLINE and PLAYERCURSORY afterwards
};
// A failing case reads as its name, not as bytes.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class Navigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(Navigation, MovesThePageAndTheCursor) {
  bigTeam(50).install();
  ScopedScript script;
  for (int scan : GetParam().scans) script->ext(scan);
  runLoop(script);
  EXPECT_EQ(PLAYERLISTLINES, 50);
  EXPECT_EQ(PLAYERFIRSTLINE, GetParam().first);
  EXPECT_EQ(PLAYERCURSORY, GetParam().cursor);
  // The row under the cursor is the cursor line.
  EXPECT_EQ(console::screen().attrAt(1, 5 + PLAYERCURSORY) >> 4, 6);
}

std::vector<int> repeat(int scan, int times, std::vector<int> then = {}) {
  std::vector<int> v(times, scan);
  v.insert(v.end(), then.begin(), then.end());
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, Navigation,
    ::testing::Values(
        NavCase{"UpOnFirstRowWrapsToLast", {k::UP}, 29, 20},
        NavCase{"DownOnLastRowTurnsThePage", repeat(k::DOWN, 21), 20, 0},
        NavCase{"DownOnLastEntryWrapsToFirst", {k::END, k::DOWN}, 0, 0},
        NavCase{"UpOnFirstRowOfSecondPage", {k::PGDN, k::UP}, 0, 20},
        NavCase{"UpOnFirstRowOfLastPage", [] { auto v = repeat(k::UP, 21); v.insert(v.begin(), k::END); return v; }(), 9, 20},
        NavCase{"PgDnTwiceEndsOnLastEntry", {k::PGDN, k::PGDN}, 29, 20},
        NavCase{"PgDnKeepsTheCursorRow", {k::DOWN, k::DOWN, k::PGDN}, 20, 2},
        NavCase{"PgUpOnFirstPageGoesToRowZero", {k::DOWN, k::DOWN, k::PGUP}, 0, 0},
        NavCase{"PgUpFromSecondPage", {k::PGDN, k::DOWN, k::PGUP}, 0, 1},
        NavCase{"EndThenHome", {k::END, k::HOME}, 0, 0},
        NavCase{"End", {k::END}, 29, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Each scenario starts the loop afresh on a fresh league; the loop runs until its keys
// are used up, so the state read afterwards is the state at that moment.
TEST(MainLoop, ColumnCursorSkipsColumnsThatCannotBeEdited) {
  struct Case {
    std::vector<int> scans;
    int column;
  } cases[] = {
      {{k::LEFT}, 12},             // "team" (0) is skipped, and so are the ratings (page 2)
      {{k::LEFT, k::RIGHT}, 1},    // and wrapping right again
      {std::vector<int>(6, k::RIGHT), 8},  // "points" (7) cannot be edited
  };
  for (const Case& c : cases) {
    bigTeam(3).install();
    ScopedScript script;
    for (int scan : c.scans) script->ext(scan);
    runLoop(script);
    EXPECT_EQ(PLAYERCURSORX, c.column);
  }
}

TEST(MainLoop, PThreeTimesRestoresEachKindsSettings) {
  // Players: ratings page, sort column 5, cursor 19; goalies: sort column 2, cursor 2.
  auto setUp = [](ScopedScript& script) {
    script->keys("o>>");
    for (int i = 0; i < 5; ++i) script->ext(k::RIGHT);
    script->keys("p<").ext(k::RIGHT).keys("pp");
  };
  struct Case {
    const char* more;
    int kind, page, sort, cursor;
  } cases[] = {{"", 0, 1, 5, 19}, {"p", 1, 0, 2, 2}, {"ppp", 0, 1, 5, 19}, {"pp", 2, 0, 0, 0}};
  for (const Case& c : cases) {
    bigTeam(3).install();
    ScopedScript script;
    setUp(script);
    script->keys(c.more);
    runLoop(script);
    EXPECT_EQ(SORTCNT, c.kind) << c.more;
    EXPECT_EQ(COLUMNCNT, c.page) << c.more;
    EXPECT_EQ(SORTTYPE, c.sort) << c.more;
    EXPECT_EQ(PLAYERCURSORX, c.cursor) << c.more;
  }
}

TEST(MainLoop, PlayOffsThenTeamsSortsByPlayOffValues) {
  fixture::League league = bigTeam(2);
  // Regular-season wins put team 2 first; play-off wins put team 3 first.
  league.teamByte(2, TEAMWINS, 50).teamByte(3, TEAMWINS + TEAMPLAYOFFS, 9);
  league.install();
  ScopedScript script;
  script->keys("upp");  // play-offs on, then the list of teams
  script->keys(">>>/");  // sort by "wins", descending
  runLoop(script);
  ASSERT_EQ(SORTCNT, 2);
  EXPECT_EQ(SORTTYPE, 3);
  EXPECT_EQ(PLAYERITABLE[0].RECORD, 3);
  EXPECT_NE(row(1).find("Play-offs "), std::string::npos);
}

TEST(MainLoop, ChangesWithoutSnapshotsIsRefusedWithAMessage) {
  bigTeam(3).install();
  {
    ScopedScript script;
    script->keys("i");
    runLoop(script);  // waits at the message
    EXPECT_NE(row(1).find("No teams.old and/or season.old"), std::string::npos);
    EXPECT_NE(row(2).find("Press any key to continue"), std::string::npos);
  }
  ScopedScript script;
  script->keys("i ");
  runLoop(script);
  EXPECT_EQ(FLAG & FLAGCHANGES, 0);
  EXPECT_EQ(row(1).find("Changes "), std::string::npos);
}

TEST(MainLoop, ChangesOnARatingsPageIsClearedByTheNextRebuild) {
  struct Case {
    const char* keys;
    bool changes;
  } cases[] = {{"i", true}, {"io", true}, {"io/", false}};
  for (const Case& c : cases) {
    bigTeam(3, true).install();
    ScopedScript script;
    script->keys(c.keys);
    runLoop(script);
    EXPECT_EQ((FLAG & FLAGCHANGES) != 0, c.changes) << c.keys;
    EXPECT_EQ(row(1).find("Changes ") != std::string::npos, c.changes) << c.keys;
  }
}

TEST(MainLoop, QuittingWithChangesEndsOnlyOnAnExplicitNo) {
  struct Case {
    const char* name;
    bool modified;
    std::string keys;  // an extended key as 0 and its scan code
    bool ended, asking;
  } cases[] = {
      {"no changes: q quits at once", false, "q", true, false},
      {"no changes: Esc quits at once", false, "\x1b", true, false},
      {"the question waits", true, "q", false, true},
      {"n quits without saving", true, "qn", true, false},
      {"N quits too", true, "\x1bN", true, false},
      {"Esc goes back to the list", true, "q\x1b", false, false},
      {"two Esc go back to the list", true, "\x1b\x1b", false, false},
      {"then n quits", true, "\x1b\x1b\x1bn", true, false},
      {"other keys leave the question standing", true, std::string("qx\r ") + '\0' + char(k::DOWN), false, true},
      {"and n still answers it", true, "qxzn", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bigTeam(3).install();
    MODIFIED = c.modified ? 1 : 0;
    ScopedScript script;
    script->keys(c.keys);
    EXPECT_EQ(runLoop(script), c.ended);
    EXPECT_EQ(MODIFIED, c.modified ? 1 : 0);  // nothing was saved
    if (c.ended) continue;
    EXPECT_EQ(row(1).find("Do you want to save changes?") != std::string::npos, c.asking) << row(1);
    if (!c.asking) {
      EXPECT_EQ(row(1).rfind("3 players Statistics Aces", 0), 0u) << row(1);
    }
  }
}

TEST(MainLoop, SmallerScreenKeepsTheCursorOnItsEntry) {
  bigTeam(50).install();
  ScopedScript script;
  script->keys("m");
  for (int i = 0; i < 30; ++i) script->ext(k::DOWN);
  script->keys("m");
  runLoop(script);
  EXPECT_EQ(SCREENLINES, 21);
  EXPECT_EQ(console::screen().rows(), 25);
  EXPECT_EQ(PLAYERFIRSTLINE + PLAYERCURSORY, 30);
  EXPECT_LT(PLAYERCURSORY, 21);
}

// The keys on entries are in no_entry_test.cpp; here the team keys with no team at all.
TEST(MainLoop, TeamKeysWithoutTeamsDoNothing) {
  fixture::League none(2);  // no teams at all
  none.install();
  ScopedScript script;
  script->keys("+-+Eet").key(k::ENTER).keys("T");
  runLoop(script);
  EXPECT_EQ(TEAM, 0);
  EXPECT_EQ(TEAMCNT, 0);
  EXPECT_EQ(PLAYERLISTLINES, 0);
  EXPECT_EQ(MODIFIED, 0);
}

TEST(MainLoop, PlusAndMinusStepThroughTheTeamsInNameOrder) {
  bigTeam(3).install();
  ScopedScript script;
  script->keys("+");
  runLoop(script);
  EXPECT_EQ(TEAM, 1);  // "Bears" follows "Aces"
  script->keys("--");
  runLoop(script);
  EXPECT_EQ(TEAMCNT, 25);  // wrapped to the last team
}

// List output through W.
class ListOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    bigTeam(30).install();
    dir_ = std::make_unique<fixture::TempDir>();
  }
  std::filesystem::path path(const char* name) { return dir_->path() / name; }
  void type(ScopedScript& script, const std::string& name) {
    script->keys("w");
    for (int i = 0; i < 3; ++i) script->key(k::BACKSPACE);
    script->keys(name).key(k::ENTER);
  }
  // A stand-in print command on PATH: a shell script with this body.
  void standInLpr(const std::string& body) {
    const auto bin = dir_->path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "lpr") << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(bin / "lpr", std::filesystem::perms::owner_all);
    oldPath_ = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    if (!oldPath_.empty()) setenv("PATH", oldPath_.c_str(), 1);
  }
  // The confirmation for name written in the current folder (31 lines).
  static std::string written(const std::string& name) {
    return "List written to '" + (std::filesystem::current_path() / name).string() + "' (31 lines)";
  }
  std::unique_ptr<fixture::TempDir> dir_;
  std::string oldPath_;
};

TEST_F(ListOutput, WritesTheHeaderAndEveryEntryAndKeepsTheScreen) {
  ScopedScript script;
  script->ext(k::PGDN).ext(k::UP);  // 30 entries: entry 28 on row 19 of the page from 9
  type(script, path("list.txt").string());
  runLoop(script);
  EXPECT_EQ(PLAYERFIRSTLINE, 9);
  EXPECT_EQ(PLAYERCURSORY, 19);

  const std::string text = fixture::readText(path("list.txt"));
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  EXPECT_EQ(start, text.size());  // every line ends with LF
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(lines[0], row(4).substr(0, lines[0].size()));
  // Each row the screen shows stands in the file as the line of its entry.
  for (int r = 0; r < 21; ++r)
    EXPECT_EQ(lines[1 + 9 + r], row(5 + r).substr(0, lines[1 + 9 + r].size())) << r;
}

TEST_F(ListOutput, ReportsAFileThatCannotBeOpened) {
  ScopedScript script;
  const std::string name = path("missing/list.txt").string();
  type(script, name);
  runLoop(script);
  EXPECT_NE(row(1).find("Couldn't open '" + name + "' for writing"), std::string::npos) << row(1);
}

TEST_F(ListOutput, ReportsAWriteError) {
  ScopedScript script;
  type(script, "/dev/full");
  runLoop(script);
  EXPECT_NE(row(1).find("Write error on file '/dev/full'"), std::string::npos) << row(1);
}

TEST_F(ListOutput, PrnGoesToThePrintCommand) {
  // A stand-in lpr on PATH that keeps what it is given.
  const auto bin = dir_->path() / "bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream lpr(bin / "lpr");
    lpr << "#!/bin/sh\ncat > \"" << path("printed").string() << "\"\n";
  }
  std::filesystem::permissions(bin / "lpr", std::filesystem::perms::owner_all);
  const std::string oldPath = std::getenv("PATH");
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  ScopedScript script;
  script->keys("w").key(k::BACKSPACE).keys("n").key(k::ENTER);  // "PRn"
  runLoop(script);
  setenv("PATH", oldPath.c_str(), 1);
  const std::string printed = fixture::readText(path("printed"));
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 31);
  EXPECT_EQ(printed.rfind("Cnt T   P No Name", 0), 0u);
}

TEST_F(ListOutput, PrnWithoutAPrintCommandIsReported) {
  const std::string oldPath = std::getenv("PATH");
  setenv("PATH", dir_->path().c_str(), 1);  // no lpr, no lp
  ScopedScript script;
  script->keys("w").key(k::ENTER);
  runLoop(script);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_NE(row(1).find("No print command (lpr or lp) found"), std::string::npos) << row(1);
}

TEST_F(ListOutput, EscAtTheNameWritesNothingAndPrintsNothing) {
  standInLpr("cat > '" + path("printed").string() + "'");
  ScopedScript script;
  script->keys("w").key(k::ESC);
  EXPECT_FALSE(runLoop(script));
  EXPECT_FALSE(std::filesystem::exists(path("printed")));
  EXPECT_EQ(row(1).rfind("30 players Statistics Aces", 0), 0u) << row(1);
  EXPECT_EQ(row(2).find("Output to"), std::string::npos) << row(2);
}

TEST_F(ListOutput, AnExistingFileIsReplacedOnlyAfterYes) {
  fixture::InDir in(dir_->path());
  std::ofstream("notes.txt") << "keep me\n";
  {
    ScopedScript script;
    type(script, "notes.txt");
    runLoop(script);  // waits at the question
    EXPECT_NE(row(1).find("File 'notes.txt' exists. Overwrite?"), std::string::npos) << row(1);
  }
  for (const char* answer : {"n", "\x1b", "\r", "y"}) {
    SCOPED_TRACE(answer);
    std::ofstream("notes.txt") << "keep me\n";
    ScopedScript script;
    type(script, "notes.txt");
    script->keys(answer);
    runLoop(script);
    const std::string text = fixture::readText("notes.txt");
    if (answer[0] == 'y') {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
      EXPECT_NE(row(1).find(written("notes.txt")), std::string::npos) << row(1);
    } else {
      EXPECT_EQ(text, "keep me\n");
      EXPECT_EQ(row(1).rfind("30 players", 0), 0u) << row(1);
    }
  }
}

TEST_F(ListOutput, TheConfirmationStandsUntilTheNextKey) {
  fixture::InDir in(dir_->path());
  ScopedScript script;
  type(script, "list.txt");
  runLoop(script);
  EXPECT_NE(row(1).find(written("list.txt")), std::string::npos) << row(1);
  script->keys("t");  // a key that redraws nothing itself
  runLoop(script);
  EXPECT_EQ(row(1).rfind("30 players Statistics Aces", 0), 0u) << row(1);
}

// Started in one folder on a league in another, a relative name is taken from the start
// folder (the league's own files still refused by any path), a full path as it is; the
// confirmation names the full path, shortened at its start when the row cannot hold it.
TEST_F(ListOutput, ARelativeNameIsTakenFromTheFolderTheProgramWasStartedIn) {
  fixture::InDir in(dir_->path());
  std::filesystem::create_directories("league");
  bigTeam(30).writeTo(dir_->path() / "league");
  const std::filesystem::path start = std::filesystem::current_path();
  const std::string deep = "a-long-folder-name/and-inside-it";  // with the name: 38 of the 40 typed
  std::filesystem::create_directories(deep);
  const std::vector<uint8_t> key = fixture::readFile("league/key.db");
  std::string error;
  ASSERT_TRUE(ENTERGAMEFOLDER("league", &error)) << error;
  struct Case {
    std::string typed;
    std::filesystem::path lands;  // empty: refused
    std::string message;          // of a refusal; of a written file, the confirmation's path start
  } cases[] = {
      {"list.txt", start / "list.txt", ""},
      {(start / "full.txt").string(), start / "full.txt", ""},
      {deep + "/d.txt", start / deep / "d.txt", "..."},  // too long for the row: shortened
      {"league/key.db", {}, "'league/key.db' is a game file"},
      {"league/.rinktool-journal", {}, "'league/.rinktool-journal' is one of the editor's own files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScopedScript script;
    type(script, c.typed);
    runLoop(script);
    if (c.lands.empty()) {
      EXPECT_NE(row(1).find(c.message), std::string::npos) << row(1);
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(c.lands));
    const std::string text = fixture::readText(c.lands);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
    EXPECT_FALSE(std::filesystem::exists("list.txt")) << "written into the league folder";
    EXPECT_NE(row(1).find("List written to '" + (c.message.empty() ? c.lands.string() : c.message)),
              std::string::npos) << row(1);
    EXPECT_NE(row(1).find(c.lands.filename().string() + "' (31 lines)"), std::string::npos) << row(1);
  }
  EXPECT_EQ(fixture::readFile("key.db"), key);
  std::filesystem::current_path(start);
  FORGETGAMEFOLDER();
}

TEST_F(ListOutput, GameFilesAndPipesAreRefused) {
  fixture::InDir in(dir_->path());
  bigTeam(30).writeTo(dir_->path());
  bigTeam(30).install();
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const std::vector<uint8_t> key = fixture::readFile("key.db");
  struct Case {
    const char* name;
    bool reader;  // the pipe has a reader, so an open could succeed
    const char* message;
  } cases[] = {
      {"key.db", false, "'key.db' is a game file"},
      {"KEY.DB", false, "'KEY.DB' is a game file"},
      {"pipe", false, "Couldn't open 'pipe' for writing"},
      {"pipe", true, "Couldn't open 'pipe' for writing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int reader = c.reader ? open("pipe", O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    ScopedScript script;
    type(script, c.name);
    runLoop(script);
    if (reader >= 0) close(reader);
    EXPECT_NE(row(1).find(c.message), std::string::npos) << row(1);
    EXPECT_NE(row(2).find("Press any key to continue"), std::string::npos) << row(2);
  }
  EXPECT_EQ(fixture::readFile("key.db"), key);
  EXPECT_FALSE(std::filesystem::exists("KEY.DB"));
}

TEST_F(ListOutput, EscStopsAPrintCommandThatDoesNotEnd) {
  standInLpr("exec sleep 600");
  ScopedScript script;
  script->keys("w").key(k::ENTER).key(k::ESC);
  const auto start = std::chrono::steady_clock::now();
  runLoop(script);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(row(1).find("Write error on file 'PRN'"), std::string::npos) << row(1);
  EXPECT_NE(row(2).find("Press any key to continue"), std::string::npos) << row(2);
}
