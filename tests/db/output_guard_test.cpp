// The guard of list output: which targets would reach a game file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/output_guard.h"
#include "support/league.h"

namespace fs = std::filesystem;

namespace {

// league/ holds the game files (the old snapshot under a DOS name) and a folder sub/;
// elsewhere/ holds links into it, a hard link, and files of its own.
class OutputGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path league = root_.path() / "league", elsewhere = root_.path() / "elsewhere";
    fs::create_directories(league / "sub");
    fs::create_directories(elsewhere);
    for (const char* name : {"key.db", "att.db", "season.db", "schedule.db", "teams.db", "carteams.db", "SEASON.OLD", "key.03"})
      std::ofstream(league / name) << name;
    std::ofstream(elsewhere / "real.txt") << "notes";
    fs::create_symlink("../league/key.db", elsewhere / "toKey.txt");
    fs::create_symlink("../league/key.07", elsewhere / "dangling.txt");  // a set that does not exist
    fs::create_symlink("key.db", league / "notes.txt");
    fs::create_hard_link(league / "season.db", elsewhere / "copy.txt");
    fs::create_hard_link(league / "key.03", elsewhere / "set.txt");
    fs::create_symlink("hop.txt", elsewhere / "chain.txt");
    fs::create_symlink("../league/att.db", elsewhere / "hop.txt");
    fs::create_symlink("real.txt", elsewhere / "toReal.txt");
    fs::create_symlink("new.txt", elsewhere / "toNew.txt");
    fs::create_symlink("../league", elsewhere / "linkdir");
  }
  fixture::TempDir root_;
};

TEST_F(OutputGuard, RefusesEveryWayOntoAGameFileAndNothingElse) {
  const struct {
    const char* target;
    bool refused;
  } cases[] = {
      {"league/key.db", true},
      {"league/KEY.DB", true},                // the name in another case
      {"league/sub/../att.db", true},
      {"league/./Teams.Db", true},
      {"elsewhere/toKey.txt", true},          // a link to a game file
      {"elsewhere/dangling.txt", true},       // a link that would create save set 07
      {"league/notes.txt", true},             // a relative link in the game folder
      {"elsewhere/chain.txt", true},          // two links deep
      {"elsewhere/copy.txt", true},           // a hard link of season.db
      {"elsewhere/set.txt", true},            // a hard link of a save-set file
      {"elsewhere/linkdir/SCHEDULE.DB", true},
      {"elsewhere/KEY.DB", true},             // a game file's name in any folder
      {"elsewhere/carteams.12", true},
      {"elsewhere/teams.old", true},
      {"elsewhere/missing/att.db", true},
      {"key.db", true},                       // a bare name, relative to the current folder
      {"elsewhere/real.txt", false},
      {"elsewhere/toReal.txt", false},
      {"elsewhere/toNew.txt", false},         // a link to a new, harmless file
      {"league/list.txt", false},             // a new file in the game folder
      {"elsewhere/linkdir/list.txt", false},
      {"elsewhere/key.txt", false},
      {"elsewhere/keys.db", false},
      {"elsewhere/key.123", false},
      {"elsewhere/key.7", false},
      {"elsewhere/att.old", false},
      {"elsewhere", false},                   // a folder: the open refuses it
  };
  fixture::InDir in(root_.path());
  for (const auto& c : cases) {
    const std::string refusal = GAMEFILEREFUSAL(c.target, "league");
    if (c.refused)
      EXPECT_EQ(refusal, "'" + std::string(c.target) + "' is a game file") << c.target;
    else
      EXPECT_EQ(refusal, "") << c.target;
  }
}

TEST_F(OutputGuard, AnOpenFileIsCheckedByWhatItIs) {
  fixture::InDir in(root_.path());
  // A harmless name whose open reached key.db (a link swapped in between check and open).
  const int fd = open("league/key.db", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(GAMEFILEREFUSAL("elsewhere/real.txt", "league", fd), "'elsewhere/real.txt' is a game file");
  close(fd);
  const int other = open("elsewhere/real.txt", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  EXPECT_EQ(GAMEFILEREFUSAL("elsewhere/real.txt", "league", other), "");
  close(other);
}

}  // namespace
