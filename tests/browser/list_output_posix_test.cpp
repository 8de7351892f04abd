// List output where it meets POSIX: a write error of the device /dev/full, and "PRN" piped
// to the print command found on PATH.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "browser/event.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "support/league.h"

namespace k = console::keys;
using console::ScopedScript;

namespace {

std::string row(int r) { return console::screen().rowText(r); }

void runLoop(ScopedScript&) {
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

// One team of 30 skaters: the list output has a header and 30 lines.
fixture::League thirtySkaters() {
  fixture::League league(28);
  for (int i = 0; i < 26; ++i) league.team(i, "X" + std::to_string(i), "Zeta " + std::to_string(i));
  for (int i = 0; i < 30; ++i)
    league.player(0, i + 1, 'C', "Skater", std::string{static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)},
                  i < 28 ? -2 : -1);  // 28 roster slots; the rest on none
  return league;
}

class PosixListOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    thirtySkaters().install();
    dir_ = std::make_unique<fixture::TempDir>();
  }
  std::filesystem::path path(const char* name) { return dir_->path() / name; }
  void type(ScopedScript& script, const std::string& name) {
    script->keys("w");
    for (int i = 0; i < 3; ++i) script->key(k::BACKSPACE);
    script->keys(name).key(k::ENTER);
  }
  std::unique_ptr<fixture::TempDir> dir_;
};

}  // namespace

TEST_F(PosixListOutput, ReportsAWriteError) {
  ScopedScript script;
  type(script, "/dev/full");
  runLoop(script);
  EXPECT_NE(row(1).find("Write error on file '/dev/full'"), std::string::npos) << row(1);
}

TEST_F(PosixListOutput, PrnGoesToThePrintCommand) {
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

TEST_F(PosixListOutput, PrnWithoutAPrintCommandIsReported) {
  const std::string oldPath = std::getenv("PATH");
  setenv("PATH", dir_->path().c_str(), 1);  // no lpr, no lp
  ScopedScript script;
  script->keys("w").key(k::ENTER);
  runLoop(script);
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_NE(row(1).find("Couldn't open 'PRN' for writing"), std::string::npos) << row(1);
}
