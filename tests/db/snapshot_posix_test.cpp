// The snapshot where POSIX decides: a link planted at season.old by another user is left
// alone, as a save leaves one at a game file; the user's own link is followed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/save_folder.h"
#include "db/snapshot.h"

namespace fs = std::filesystem;
using fixture::readFile;
using fixture::TempDir;
using namespace savefolder;

TEST(Snapshot, ALinkOfAnotherUserAtSeasonOldIsLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  struct Case {
    uid_t owner;
    bool followed;
  } cases[] = {{0, true}, {65534, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    Folder f;
    TempDir elsewhere;
    const fs::path victim = elsewhere.path() / "victim";
    writeBytes(victim, {4, 2});
    fs::remove("season.old");
    fs::create_symlink(victim, "season.old");
    ASSERT_EQ(lchown("season.old", c.owner, c.owner), 0);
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
