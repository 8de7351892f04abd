// Saving while a second account changes the folder under it: what a swapped entry can reach.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "db/backups.h"
#include "db/staged_file.h"
#include "support/league.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::TempDir;

// A member of a group that shares the league swaps a game file with a link of theirs to a
// set-user-id file of another account, over and over, while root stages the file. Whatever
// the timing, the staged file may carry only the attributes of the game file itself: taking
// those of the link's target would give bytes the member chose that file's owner and mode.
TEST(SaveRace, AFileSwappedForALinkWhileStagedGivesNoAttributesOfTheLinksTarget) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
  TempDir league, elsewhere;
  InDir in(league.path());
  const fs::path victim = elsewhere.path() / "program";
  { std::ofstream(victim) << "x"; }
  ASSERT_EQ(chown(victim.c_str(), 4321, 4321), 0);
  ASSERT_EQ(chmod(victim.c_str(), 04751), 0);
  { std::ofstream("att.00") << "old"; }
  ASSERT_EQ(chmod("att.00", 0664), 0);
  fs::create_symlink(victim, "swap");
  ASSERT_EQ(lchown("swap", 65534, 65534), 0);

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) (void)renameat2(AT_FDCWD, "att.00", AT_FDCWD, "swap", RENAME_EXCHANGE);
  });
  const uint8_t bytes[] = {'n', 'e', 'w'};
  int staged = 0, leaked = 0;
  for (int i = 0; i < 5000 && leaked == 0; ++i) {
    STAGEDFILE file;
    if (STAGEFILE("att.00", bytes, sizeof bytes, &file) != STAGEOUTCOME::STAGED) continue;
    ++staged;
    struct stat st;
    if (stat(file.TEMPORARY.c_str(), &st) == 0 && (st.st_uid == 4321 || (st.st_mode & 07777) == 04751)) ++leaked;
    DISCARDSTAGED({file});
  }
  stop = true;
  swapper.join();
  EXPECT_GT(staged, 0);
  EXPECT_EQ(leaked, 0) << "a staged file took the owner or mode of the file another user's link leads to";
}

// The league's owner (or a member of its group) swaps the backup folder with a link to a
// folder of root's, over and over, while root's saves make backups. Whatever the timing,
// nothing may be made where the link leads: every step works in the folder opened as itself.
TEST(SaveRace, ABackupFolderSwappedForALinkMakesNothingWhereTheLinkLeads) {
  TempDir league, elsewhere;
  InDir in(league.path());
  { std::ofstream("key.db") << "old key"; }
  fs::create_directory(".rinktool-backup");
  fs::create_symlink(elsewhere.path(), "swap");

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) (void)renameat2(AT_FDCWD, ".rinktool-backup", AT_FDCWD, "swap", RENAME_EXCHANGE);
  });
  int made = 0;
  for (int i = 0; i < 3000 && fs::is_empty(elsewhere.path()); ++i) {
    FORGETBACKUP();
    STAGEDFILE file;
    file.NAME = file.TARGET = "key.db";
    BACKUPATTEMPT attempt;
    std::vector<std::string> left;
    if (BACKUPFILES({file}, &attempt, &left)) {
      ++made;
      DROPBACKUP(attempt);
    }
  }
  stop = true;
  swapper.join();
  EXPECT_GT(made, 0);
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(elsewhere.path())) found.push_back(entry.path().filename());
  EXPECT_TRUE(found.empty()) << "made where the link leads: " << found.front();
}
