// The snapshot (N): season.old and teams.old written from the tables in memory through the
// saving code, all or nothing, the old snapshot kept, an interrupted one completed at the next
// start, and never by a copy that may not save. Run on every system (Windows too).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "db/backups.h"
#include "db/league_lock.h"
#include "db/os_files.h"
#include "db/save_commit.h"
#include "db/save_folder.h"
#include "db/snapshot.h"
#include "db/staged_file.h"
#include "support/other_copy.h"

namespace fs = std::filesystem;
using fixture::readFile;
using namespace savefolder;

namespace {

// The league of the save tests with a snapshot that differs from its tables.
struct SnapshotFolder : Folder {
  Bytes oldSeason, oldTeams;
  SnapshotFolder() {
    oldSeason = readFile("season.db");
    oldTeams = readFile("teams.db");
    oldSeason[3] ^= 0x21;
    oldTeams[7] ^= 0x42;
    writeBytes("season.old", oldSeason);
    writeBytes("teams.old", oldTeams);
    FORGETBACKUP();  // a new run: its first snapshot keeps the old files
    start();
  }
  // N's command, answering with answers, then any key for each message.
  bool take(const std::string& answers) {
    console::ScopedScript script;
    script->keys(answers + "  ");
    return TAKESNAPSHOT();
  }
  // Nothing written: the snapshot, the tables, the old tables, the backups and no leftovers.
  void expectUntouched() {
    EXPECT_EQ(readFile("season.old"), oldSeason);
    EXPECT_EQ(readFile("teams.old"), oldTeams);
    EXPECT_EQ(bytesOf(OLDSEASONTABLE), oldSeason);
    EXPECT_EQ(bytesOf(OLDTEAMTABLE), oldTeams);
    for (const char* name : SAVED) EXPECT_EQ(readFile(name), before[name]) << name;
    for (const std::string& name : entriesOf("."))
      EXPECT_TRUE(name[0] != '.' || name == ".rinktool-lock" || name == BACKUPFOLDER) << name << " left behind";
  }
};

std::string newestBackup() {
  std::string newest;
  for (const std::string& name : entriesOf(BACKUPFOLDER)) newest = std::max(newest, name);
  return std::string(BACKUPFOLDER) + "/" + newest;
}

}  // namespace

TEST(Snapshot, YesCopiesTheTablesInMemoryAndKeepsTheOldSnapshot) {
  SnapshotFolder f;
  SEASONTABLE[9] ^= 1;  // an unsaved edit is part of the statistics shown
  MODIFIED = 1;
  const uint8_t* oldSeasonTable = OLDSEASONTABLE;
  EXPECT_TRUE(f.take("y"));
  EXPECT_EQ(readFile("season.old"), bytesOf(SEASONTABLE));
  EXPECT_EQ(readFile("teams.old"), bytesOf(TEAMTABLE));
  EXPECT_EQ(bytesOf(OLDSEASONTABLE), bytesOf(SEASONTABLE));
  EXPECT_EQ(bytesOf(OLDTEAMTABLE), bytesOf(TEAMTABLE));
  EXPECT_NE(OLDSEASONTABLE, SEASONTABLE);  // a copy: later edits do not move the snapshot
  EXPECT_NE(OLDSEASONTABLE, oldSeasonTable);
  EXPECT_EQ(row(1), "Snapshot taken (season.old, teams.old), unsaved changes included");
  // The game files themselves and the unsaved state stay as they were.
  for (const char* name : SAVED) EXPECT_EQ(readFile(name), f.before[name]) << name;
  EXPECT_EQ(MODIFIED, 1);
  const std::string kept = newestBackup();
  EXPECT_EQ(readFile(kept + "/season.old"), f.oldSeason);
  EXPECT_EQ(readFile(kept + "/teams.old"), f.oldTeams);
  EXPECT_FALSE(fs::exists(MANIFESTNAME));
  // Taken again with nothing changed: nothing to write, the same old tables.
  const uint8_t* taken = OLDSEASONTABLE;
  MODIFIED = 0;
  EXPECT_FALSE(f.take("y"));
  EXPECT_EQ(row(1), "Snapshot taken (season.old, teams.old)");
  EXPECT_EQ(OLDSEASONTABLE, taken);
}

TEST(Snapshot, AMissingSnapshotIsMadeAndOtherAnswersWriteNothing) {
  {
    SnapshotFolder f;
    for (const char* answer : {"n", "\x1b", "\r"}) {
      SCOPED_TRACE(answer);
      EXPECT_FALSE(f.take(answer));
      f.expectUntouched();
    }
  }
  Folder f;  // no snapshot at all
  fs::remove("season.old");
  fs::remove("teams.old");
  f.start();
  ASSERT_EQ(OLDSEASONTABLE, nullptr);
  EXPECT_TRUE([&] {
    console::ScopedScript script;
    script->keys("y ");
    return TAKESNAPSHOT();
  }());
  EXPECT_EQ(readFile("season.old"), bytesOf(SEASONTABLE));
  EXPECT_EQ(readFile("teams.old"), bytesOf(TEAMTABLE));
  ASSERT_NE(OLDTEAMTABLE, nullptr);
  EXPECT_EQ(bytesOf(OLDTEAMTABLE), bytesOf(TEAMTABLE));
}

TEST(Snapshot, AFailureAtAnyStepWritesNothing) {
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string message;  // how row 1 begins
  } cases[] = {
      {"teams.old cannot be replaced", [] { fs::remove("teams.old"); fs::create_directory("teams.old"); },
       "Couldn't open 'teams.old' for writing"},
      {"no backup can be made", [] { writeBytes(BACKUPFOLDER, {0}); }, "Couldn't make the backup '"},
      {"another copy holds the lock", [] {}, READONLYMESSAGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnapshotFolder f;
    c.plant();
    if (fs::is_directory("teams.old")) f.oldTeams = {};  // known as a folder from the start
    f.start();
    const bool locked = c.message == READONLYMESSAGE;
    std::unique_ptr<fixture::OtherCopy> other;
    if (locked) {
      other = std::make_unique<fixture::OtherCopy>();
      ASSERT_TRUE(other->held());
      READONLY = 1;
    }
    SEASONTABLE[9] ^= 1;
    EXPECT_FALSE(f.take(locked ? "" : "y"));
    EXPECT_EQ(row(1).rfind(c.message, 0), 0u) << row(1);
    EXPECT_EQ(readFile("season.old"), f.oldSeason);
    EXPECT_EQ(bytesOf(OLDSEASONTABLE), f.oldSeason);
    if (!fs::is_directory("teams.old")) {
      EXPECT_EQ(readFile("teams.old"), f.oldTeams);
    }
    EXPECT_FALSE(fs::is_directory(BACKUPFOLDER) && !entriesOf(BACKUPFOLDER).empty()) << "a backup of nothing";
    for (const std::string& name : entriesOf("."))
      EXPECT_TRUE(name[0] != '.' || name == ".rinktool-lock" || name == BACKUPFOLDER) << name << " left behind";
    READONLY = 0;
    fs::remove_all("teams.old");
    fs::remove_all(BACKUPFOLDER);
  }
}

TEST(Snapshot, AFileAnotherProgramWroteIsOverwrittenOnlyAfterYes) {
  SnapshotFolder f;
  Bytes theirs = f.oldTeams;
  theirs[1] ^= 0x55;
  writeBytes("teams.old", theirs);
  f.oldTeams = theirs;
  EXPECT_FALSE(f.take("yn"));
  EXPECT_EQ(row(1), "'teams.old' was changed by another program. Overwrite?");
  EXPECT_EQ(readFile("teams.old"), theirs);
  EXPECT_EQ(readFile("season.old"), f.oldSeason);
  EXPECT_TRUE(f.take("yy"));
  EXPECT_EQ(readFile("teams.old"), bytesOf(TEAMTABLE));
  EXPECT_EQ(readFile(newestBackup() + "/teams.old"), theirs);
}

TEST(Snapshot, AnInterruptedSnapshotIsCompletedAtTheNextStart) {
  SnapshotFolder f;
  const Bytes newSeason = bytesOf(SEASONTABLE), newTeams = bytesOf(TEAMTABLE);
  std::vector<STAGEDFILE> staged(2);
  ASSERT_EQ(STAGEFILE("season.old", newSeason.data(), newSeason.size(), &staged[0]), STAGEOUTCOME::STAGED);
  ASSERT_EQ(STAGEFILE("teams.old", newTeams.data(), newTeams.size(), &staged[1]), STAGEOUTCOME::STAGED);
  // teams.old cannot be replaced for now: a folder that is not empty stands in its place.
  fs::remove("teams.old");
  fs::create_directory("teams.old");
  writeBytes("teams.old/held", {1});
  std::string failed;
  size_t replaced = 0;
  EXPECT_EQ(COMMITSTAGED(staged, &failed, &replaced), COMMITOUTCOME::INCOMPLETE);
  EXPECT_EQ(replaced, 1u);
  writeBytes(".teams.old.Left01", {9});  // an orphan of another interrupted snapshot
  fs::remove_all("teams.old");
  std::string error;
  ASSERT_EQ(PREPARELEAGUE(&error), 0) << error;
  EXPECT_EQ(STARTNOTICE, "The last save was interrupted; it has been completed");
  EXPECT_EQ(readFile("season.old"), newSeason);
  EXPECT_EQ(readFile("teams.old"), newTeams);
  f.start();
  EXPECT_EQ(bytesOf(OLDTEAMTABLE), newTeams);  // loaded as completed
  for (const std::string& name : entriesOf("."))
    EXPECT_TRUE(name[0] != '.' || name == ".rinktool-lock") << name << " left behind";
  UNLOCKFOLDER();
}
