// The print command: it gets the list, and it can never hold the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "browser/printer.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace {

// Whether process pid still runs (an unreaped orphan counts as ended).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  return stat >> pidText >> name >> state && state != "Z";
}

class Printer : public ::testing::Test {
 protected:
  void SetUp() override { oldPath_ = std::getenv("PATH"); }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
  std::filesystem::path path(const char* name) { return dir_.path() / name; }
  // A stand-in print command with this shell body, alone on PATH beside the shell's tools.
  void standInLpr(const std::string& body) {
    const auto bin = dir_.path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "lpr") << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(bin / "lpr", std::filesystem::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
  }
  fixture::TempDir dir_;
  std::string oldPath_;
};

TEST_F(Printer, EndsWithinItsTimeWhateverTheCommandDoes) {
  const std::string big(300000, 'x');  // more than a pipe holds
  struct Case {
    const char* name;
    std::string body;
    const std::string& text;
    int32_t limit;
    const char* keys;
    PrintOutcome outcome;
  };
  const std::string list = "Cnt T   P No Name\n  1 ACE C 10 Skater AA\n";
  const std::string out = path("printed").string(), child = path("child").string();
  const Case cases[] = {
      {"takes the list and succeeds", "cat > '" + out + "'", list, 5000, "", PrintOutcome::PRINTED},
      {"takes a long list", "cat > '" + out + "'", big, 5000, "", PrintOutcome::PRINTED},
      {"ends unsuccessfully", "cat > /dev/null; exit 3", list, 5000, "", PrintOutcome::FAILED},
      {"never ends", "sleep 600 & echo $! > '" + child + "'; wait", list, 700, "", PrintOutcome::FAILED},
      {"never reads a long list", "sleep 600", big, 700, "", PrintOutcome::FAILED},
      {"stopped by Esc", "exec sleep 600", list, 60000, "\x1b", PrintOutcome::FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path("printed"));
    std::filesystem::remove(path("child"));
    standInLpr(c.body);
    console::ScopedScript script;
    script->keys(c.keys);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PRINTTEXT(c.text, c.limit), c.outcome);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(c.limit) + std::chrono::seconds(2));
    if (c.outcome == PrintOutcome::PRINTED) {
      EXPECT_EQ(fixture::readText(path("printed")), c.text);
    }
    // What the command started is stopped with it.
    if (c.body.find(child) != std::string::npos) {
      ASSERT_TRUE(std::filesystem::exists(path("child")));
      const pid_t pid = std::stoi(fixture::readText(path("child")));
      for (int i = 0; i < 50 && running(pid); ++i) usleep(20000);
      EXPECT_FALSE(running(pid)) << "the command's own child still runs";
    }
    setenv("PATH", oldPath_.c_str(), 1);
  }
}

TEST_F(Printer, NoCommandIsToldApartFromOneThatWillNotRun) {
  setenv("PATH", dir_.path().c_str(), 1);  // neither lpr nor lp
  EXPECT_EQ(PRINTTEXT("a line\n"), PrintOutcome::NOCOMMAND);
  std::ofstream(dir_.path() / "lpr") << "#!/bin/sh\ncat >/dev/null\n";  // there, but not executable
  EXPECT_EQ(PRINTTEXT("a line\n"), PrintOutcome::NOTSTARTED);
  setenv("PATH", oldPath_.c_str(), 1);
}

TEST_F(Printer, KeysTypedWhileItWaitsAreKeptForLater) {
  standInLpr("exec sleep 600");
  console::ScopedScript script;
  script->keys("q").ext(console::keys::DOWN).key(console::keys::ESC).keys("p");
  EXPECT_EQ(PRINTTEXT("a line\n", 60000), PrintOutcome::FAILED);
  // Esc went to the wait; the keys before it come first, then the rest of the script.
  EXPECT_EQ(GETKEY(), 'q');
  EXPECT_EQ(GETKEY(), console::keys::EXTENDED);
  EXPECT_EQ(GETKEY(), console::keys::DOWN);
  EXPECT_EQ(GETKEY(), 'p');
}

}  // namespace
