// The editor's command line, run as the real binary for every case that ends before the
// full screen starts (those that open a league are in tests/e2e/command_line_test.sh).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/league.h"

namespace {

// What one run left behind. The status is the exit code the shell passed on, or -1 when the shell
// itself did not exit normally, a value no row of the table expects.
struct ToolRun {
  int status;
  std::string out, err;
};

// Runs rinktool with the given arguments (shell words) in dir.
ToolRun runTool(const std::string& dir, const std::string& args) {
  fixture::TempDir tmp;
  const std::string out = (tmp.path() / "out").string(), err = (tmp.path() / "err").string();
  // The cd takes place in the child shell, so the test's own current folder stays as it is; if it
  // fails, the tool is not started. The arguments stand unquoted so that the shell splits them:
  // "L2 L3" arrives as two words and '' as one empty word. Leak detection is off because a leak
  // report would add to standard error and change the exit status. With /dev/null as input the
  // tool cannot wait for typing.
  const std::string command = "cd '" + dir + "' && ASAN_OPTIONS=detect_leaks=0 " RINKTOOL_BINARY
                              " " + args + " >'" + out + "' 2>'" + err + "' </dev/null";
  const int raw = std::system(command.c_str());
  // Both files are read while the result is built, before tmp goes out of scope.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, fixture::readText(out), fixture::readText(err)};
}

struct Case {
  const char* name;
  const char* args;
  int status;
  const char* out;  // text the standard output must hold ("" : must be empty)
  const char* err;  // text the standard error must hold ("" : must be empty)
};

// Folder names are relative to the test's top folder, which holds just "empty", "partial" and
// "nokey". "L2" and "L3" are never created, so their rows also show that the arguments are judged
// before a folder is opened.
const Case cases[] = {
    {"help", "--help", 0, "Usage: rinktool [--no-lock] [DIR]", ""},
    {"help names keys", "--help", 0, "F3  find again", ""},
    {"help after a folder", "L2 --help", 0, "Usage: rinktool [--no-lock] [DIR]", ""},
    {"version", "--version", 0, "rinktool 1.0.0\n", ""},
    {"short help", "-h", 0, "Usage: rinktool [--no-lock] [DIR]", ""},
    {"help lists every status", "--help", 0, "  20  teams.db could not be opened", ""},
    {"unknown option", "--colour", 2, "", "rinktool: unknown option '--colour' (see rinktool --help)\n"},
    {"option with a value it takes not", "--no-lock=yes", 2, "", "rinktool: option '--no-lock' takes no value"},
    {"short unknown option", "-x", 2, "", "unknown option '-x'"},
    {"two folders", "L2 L3", 2, "", "rinktool: only one folder, not also 'L3'"},
    {"empty folder name", "''", 2, "", "no folder named"},
    {"missing folder", "nowhere", 1, "", "rinktool: Couldn't open folder 'nowhere': No such file or directory\n"},
    {"folder without a league", "empty", 1, "", "rinktool: no league in 'empty'\nA league folder holds"},
    {"the hint says how to open one", "empty", 1, "", "start rinktool in that folder,\nname the folder (rinktool FOLDER), or drop the folder onto the program.\n"},
    {"trailing slash", "empty/", 1, "", "rinktool: no league in 'empty/'"},
    {"after --", "-- empty", 1, "", "rinktool: no league in 'empty'"},
    {"a folder named like an option after --", "-- -x", 1, "", "rinktool: Couldn't open folder '-x'"},
    {"without the lock", "--no-lock empty", 1, "", "rinktool: no league in 'empty'"},
    {"a league without its key file", "nokey", 1, "", "rinktool: Couldn't open 'nokey/key.db'\n"},
    {"help names the lock's option", "--help", 0, "--no-lock   open a folder that cannot be locked", ""},
    {"a missing later file", "partial", 1, "", "rinktool: Couldn't open 'partial/schedule.db'\n"},
    {"no folder: the current one", "", 1, "", "rinktool: no league in the current folder\n"},
};

}  // namespace

TEST(CommandLine, TableOfArgumentsStatusesAndMessages) {
  fixture::TempDir top;
  std::filesystem::create_directory(top.path() / "empty");
  fixture::League league;
  league.team(0, "ACE", "Aces");
  league.writeTo(top.path() / "partial");
  // Removed after a complete write, so key.db is still there and the message has to name the later
  // file.
  std::filesystem::remove(top.path() / "partial" / "schedule.db");
  league.writeTo(top.path() / "nokey");
  std::filesystem::remove(top.path() / "nokey" / "key.db");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = runTool(top.path().string(), c.args);
    EXPECT_EQ(run.status, c.status);
    // An empty text would be found in any output, so "" is compared for equality instead.
    if (*c.out) EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    else EXPECT_EQ(run.out, "");
    if (*c.err) EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    else EXPECT_EQ(run.err, "");
  }
  // A folder that holds no league is not marked with a lock file.
  EXPECT_TRUE(std::filesystem::is_empty(top.path() / "empty"));
}

TEST(CommandLine, SampleGeneratorHelp) {
  fixture::TempDir tmp;
  const std::string out = (tmp.path() / "out").string();
  // The order matters: 2>&1 after the file redirection sends both streams into the one file.
  const int raw = std::system((std::string(RINKTOOL_SAMPLE) + " --help >'" + out + "' 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string text = fixture::readText(out);
  // Searching backwards from position 0 can match only at the very start, so nothing may be
  // printed ahead of the usage line.
  EXPECT_EQ(text.rfind("Usage: rinktool-sample DIR", 0), 0u) << text;
  EXPECT_NE(text.find("--largest"), std::string::npos);
}
