// Saving as one set where POSIX decides: links of other users, and the lock as another
// process sees it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/league_lock.h"
#include "db/save_folder.h"
#include "db/snapshot.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::readFile;
using fixture::TempDir;
using namespace savefolder;

// Links planted at a file of the league: root's own (followed) and another user's (left alone).
struct LinkOwner {
  uid_t owner;
  bool followed;
};
const LinkOwner LINKOWNERS[] = {{0, true}, {65534, false}};

// Replaces name with a link, owned by owner, to a victim file {4, 2} in elsewhere; its path.
fs::path plantLink(const TempDir& elsewhere, const char* name, uid_t owner) {
  const fs::path victim = elsewhere.path() / "victim";
  writeBytes(victim, {4, 2});
  fs::remove(name);
  fs::create_symlink(victim, name);
  EXPECT_EQ(lchown(name, owner, owner), 0);
  return victim;
}

TEST(SaveSet, ALinkOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  for (const LinkOwner& c : LINKOWNERS) {
    SCOPED_TRACE(c.owner);
    Folder f;
    TempDir elsewhere;
    const fs::path victim = plantLink(elsewhere, "att.03", c.owner);
    if (::testing::Test::HasFailure()) return;
    f.start();
    ATTTABLE[0] ^= 1;
    const std::string message = f.save();
    if (c.followed) {
      EXPECT_EQ(message, "Save completed");
      EXPECT_EQ(readFile(victim), bytesOf(ATTTABLE));
    } else {
      EXPECT_EQ(message, "Couldn't open 'att.03' for writing");
      EXPECT_EQ(readFile(victim), (Bytes{4, 2}));
      EXPECT_EQ(readFile("att.db"), f.before["att.db"]);
    }
  }
}


// A snapshot leaves a link of another user's at season.old alone as a save leaves one at a
// game file; the user's own link is followed.
TEST(Snapshot, ALinkOfAnotherUserAtSeasonOldIsLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  for (const LinkOwner& c : LINKOWNERS) {
    SCOPED_TRACE(c.owner);
    Folder f;
    TempDir elsewhere;
    const fs::path victim = plantLink(elsewhere, "season.old", c.owner);
    if (::testing::Test::HasFailure()) return;
    Bytes teamsOld = readFile("teams.db");
    teamsOld[7] ^= 1;  // a snapshot that differs, so that the snapshot would replace it
    writeBytes("teams.old", teamsOld);
    f.start();
    console::ScopedScript script;
    script->keys("y  ");
    TAKESNAPSHOT();
    EXPECT_TRUE(fs::is_symlink("season.old"));
    if (c.followed) {
      EXPECT_EQ(row(1), "Snapshot taken (season.old, teams.old)");
      EXPECT_EQ(readFile(victim), bytesOf(SEASONTABLE));
    } else {
      EXPECT_EQ(row(1), "Couldn't open 'season.old' for writing");
      EXPECT_EQ(readFile(victim), (Bytes{4, 2}));
      EXPECT_EQ(readFile("teams.old"), teamsOld);  // all or nothing
    }
  }
}

TEST(SaveSet, ASecondCopyFindsTheLeagueLocked) {
  Folder f;
  std::string error;
  ASSERT_EQ(PREPARELEAGUE(&error), 0) << error;
  ASSERT_EQ(READONLY, 0);
  // Another process (a child has its own open folder) is refused while this one holds it,
  // also after this one has saved (files replaced under the lock).
  KEYTABLE[40] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");
  auto childSeesReadOnly = [] {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      std::string e;
      PREPARELEAGUE(&e);
      _exit(READONLY == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  EXPECT_TRUE(childSeesReadOnly());
  EXPECT_EQ(STARTNOTICE, "");
}
