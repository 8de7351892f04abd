// Saving as one set: only changed files are replaced, what another program wrote is not
// overwritten unasked, an interrupted save is completed at the next start, backups are kept,
// and a read-only copy writes nothing. Run on every system (Windows too).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "db/backups.h"
#include "db/league_lock.h"
#include "db/os_files.h"
#include "db/save_commit.h"
#include "db/save_folder.h"
#include "db/staged_file.h"
#include "support/other_copy.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::readFile;
using fixture::TempDir;
using namespace savefolder;

TEST(SaveSet, OnlyTheFilesWhoseBytesChangeAreReplacedAndNothingTheGameWroteIsReverted) {
  Folder f;
  // The game rewrites season.db while the editor runs; the user changes a key byte only.
  Bytes game = f.before["season.db"];
  game[3] ^= 0x55;
  writeBytes("season.db", game);
  FILEID teamsBefore, teamsAfter;
  ASSERT_TRUE(FILEIDENTITY("teams.db", &teamsBefore));
  KEYTABLE[40] ^= 1;
  MODIFIED = 1;
  EXPECT_EQ(f.save(), "Save completed");
  EXPECT_EQ(readFile("season.db"), game);
  EXPECT_EQ(readFile("key.db"), bytesOf(KEYTABLE));
  EXPECT_EQ(readFile("key.03"), bytesOf(KEYTABLE));
  ASSERT_TRUE(FILEIDENTITY("teams.db", &teamsAfter));
  EXPECT_EQ(teamsAfter, teamsBefore);  // not replaced at all
  EXPECT_EQ(MODIFIED, 0);
}

TEST(SaveSet, AFileChangedOnDiskIsOverwrittenOnlyAfterYes) {
  struct Case {
    std::string answer;
    bool saves;
  } cases[] = {{"n", false}, {"\x1b", false}, {"\r", false}, {"y", true}, {"Y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Folder f;
    Bytes other = f.before["att.03"];
    other.push_back(7);
    writeBytes("att.03", other);
    SEASONTABLE[1] ^= 1;
    ATTTABLE[0] ^= 1;
    MODIFIED = 1;
    console::ScopedScript script;
    script->keys(c.answer);
    if (c.saves) script->keys(" ");
    SAVE(0);
    EXPECT_EQ(script->pending(), 0u);
    if (c.saves) {
      EXPECT_EQ(row(1), "Save completed");
      EXPECT_EQ(readFile("att.03"), bytesOf(ATTTABLE));
    } else {
      EXPECT_EQ(row(1), "'att.03' was changed by another program. Overwrite?");
      EXPECT_EQ(readFile("att.03"), other);
      for (const char* name : {"season.db", "att.db", "season.03"}) EXPECT_EQ(readFile(name), f.before[name]) << name;
      EXPECT_EQ(MODIFIED, 1);
    }
  }
}

TEST(SaveSet, AfterASaveTheSavedBytesAreWhatWasLoaded) {
  Folder f;
  KEYTABLE[40] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");
  // What is left: the game files, the lock's file where the system needs one, and one
  // backup folder; no manifest, no temporary file.
  std::set<std::string> left = entriesOf(".");
  left.erase(".rinktool-lock");
  EXPECT_EQ(left.count(BACKUPFOLDER), 1u);
  for (const std::string& name : left) EXPECT_TRUE(name[0] != '.' || name == BACKUPFOLDER) << name << " left behind";
  EXPECT_EQ(entriesOf(BACKUPFOLDER).size(), 1u);
  KEYTABLE[41] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");  // no question about our own first save
  EXPECT_EQ(readFile("key.db"), bytesOf(KEYTABLE));
}

TEST(SaveSet, AFailureAtAnyFileWritesNothing) {
  // A file of set 3 cannot be written (a folder in its place, known as such from the start).
  Folder f;
  fs::remove("att.03");
  fs::create_directory("att.03");
  f.start();
  for (uint8_t* table : {TEAMTABLE, SEASONTABLE, KEYTABLE}) table[5] ^= 1;
  EXPECT_EQ(f.save(), "Couldn't open 'att.03' for writing");
  for (const char* name : SAVED) {
    if (std::string(name) != "att.03") {
      EXPECT_EQ(readFile(name), f.before[name]) << name;
    }
  }
  EXPECT_FALSE(fs::exists(BACKUPFOLDER));  // the backup is made only once every file is ready
  for (const std::string& name : entriesOf(".")) {
    EXPECT_TRUE(name[0] != '.' || name == ".rinktool-lock") << name << " left behind";
  }
}

TEST(SaveSet, AnInterruptedSaveIsCompletedAtTheNextStart) {
  Folder f;
  // A save that stopped after its manifest and its first replacement.
  const Bytes newTeams(100, 1), newKey(90, 2), newAtt(80, 3);
  writeBytes(".teams.db.Ab12Cd", newTeams);
  writeBytes("teams.db", newTeams);
  writeBytes(".key.db.Xy34Zw", newKey);
  writeBytes(".att.03.Qq99Rr", newAtt);
  writeBytes(".season.db.Left01", {9});  // an orphan of some other interrupted save
  const std::string manifest = manifestOf({{"teams.db", ".teams.db.Ab12Cd", newTeams},
                                           {"key.db", ".key.db.Xy34Zw", newKey},
                                           {"att.03", ".att.03.Qq99Rr", newAtt}});
  fs::remove(".teams.db.Ab12Cd");  // already put in place
  writeBytes(MANIFESTNAME, Bytes(manifest.begin(), manifest.end()));
  std::string failed;
  EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::COMPLETED);
  EXPECT_EQ(readFile("teams.db"), newTeams);
  EXPECT_EQ(readFile("key.db"), newKey);
  EXPECT_EQ(readFile("att.03"), newAtt);
  EXPECT_EQ(readFile("season.db"), f.before["season.db"]);
  for (const std::string& name : entriesOf(".")) {
    EXPECT_TRUE(name[0] != '.' || name == ".rinktool-lock") << name << " left behind";
  }
  EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::NOTHING);
}

TEST(SaveSet, ASaveStoppedAfterItsManifestIsCompletedByTheNextStart) {
  Folder f;
  const Bytes newTeams(120, 4), newKey(110, 5);
  std::vector<STAGEDFILE> staged(2);
  ASSERT_EQ(STAGEFILE("teams.db", newTeams.data(), newTeams.size(), &staged[0]), STAGEOUTCOME::STAGED);
  ASSERT_EQ(STAGEFILE("key.db", newKey.data(), newKey.size(), &staged[1]), STAGEOUTCOME::STAGED);
  // key.db cannot be replaced for now: a folder that is not empty stands in its place.
  fs::remove("key.db");
  fs::create_directory("key.db");
  writeBytes("key.db/held", {1});
  std::string failed;
  size_t replaced = 0;
  EXPECT_EQ(COMMITSTAGED(staged, &failed, &replaced), COMMITOUTCOME::INCOMPLETE);
  EXPECT_EQ(failed, "key.db");
  EXPECT_EQ(replaced, 1u);
  EXPECT_TRUE(fs::exists(MANIFESTNAME));
  EXPECT_EQ(readFile("teams.db"), newTeams);
  // The folder goes; the next start finishes the save and says so.
  fs::remove_all("key.db");
  std::string error;
  ASSERT_EQ(PREPARELEAGUE(&error), 0) << error;
  EXPECT_EQ(STARTNOTICE, "The last save was interrupted; it has been completed");
  EXPECT_EQ(readFile("key.db"), newKey);
  EXPECT_EQ(readFile("teams.db"), newTeams);
  EXPECT_FALSE(fs::exists(MANIFESTNAME));
  for (const std::string& name : entriesOf(".")) {
    EXPECT_TRUE(name[0] != '.' || name == ".rinktool-lock") << name << " left behind";
  }
  UNLOCKFOLDER();
}

TEST(SaveSet, AManifestThatIsNotOneOfOursIsNotActedOn) {
  const Bytes newKey{1, 2};
  const std::string key = manifestOf({{"key.db", ".key.db.Xy34Zw", newKey}});
  const std::string body = key.substr(16, key.size() - 16 - 4);  // the fields of the one replacement
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"no trailer", key.substr(0, key.size() - 4)},
      {"the older format", std::string("rinktool-save 1\0./.key.db.Xy34Zw\0key.db\0end\0", 44)},
      {"another header", std::string("rinktool-save 9\0", 16) + body + std::string("end\0", 4)},
      {"a field missing", key.substr(0, key.size() - 4 - 17) + std::string("end\0", 4)},
      {"garbage", std::string(300, '\x7f')},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    writeBytes(".key.db.Xy34Zw", newKey);
    writeBytes(MANIFESTNAME, Bytes(c.text.begin(), c.text.end()));
    std::string failed;
    EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::BROKEN);
    EXPECT_EQ(failed, MANIFESTNAME);
    EXPECT_EQ(readFile("key.db"), f.before["key.db"]);
    EXPECT_TRUE(fs::exists(MANIFESTNAME));
    EXPECT_TRUE(fs::exists(".key.db.Xy34Zw"));  // nothing of a manifest not ours is removed
    // The message names the manifest and says what to do.
    const std::string message = RECOVERYFAILURE(RECOVERY::BROKEN, failed);
    EXPECT_NE(message.find("'.rinktool-save'"), std::string::npos) << message;
    EXPECT_NE(message.find("move it out of the league folder"), std::string::npos) << message;
  }
}

TEST(SaveSet, TheFirstSaveOfARunKeepsTheOldFilesAndTheNewestTenBackupsStay) {
  Folder f;
  fs::create_directories(std::string(BACKUPFOLDER) + "/2000-01-01_00-00-00");  // older runs
  for (int day = 2; day <= 10; ++day) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/2000-01-%02d_00-00-00", BACKUPFOLDER, day);
    fs::create_directories(name);
    writeBytes(std::string(name) + "/key.db", {1});
  }
  fs::create_directories(std::string(BACKUPFOLDER) + "/keep-me");  // not one of ours
  KEYTABLE[40] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");
  std::set<std::string> folders = entriesOf(BACKUPFOLDER);
  EXPECT_EQ(folders.size(), 11u);
  EXPECT_FALSE(folders.count("2000-01-01_00-00-00"));
  EXPECT_TRUE(folders.count("keep-me"));
  const std::string newest = std::string(BACKUPFOLDER) + "/" + *std::prev(folders.find("keep-me"));
  EXPECT_EQ(entriesOf(newest), (std::set<std::string>{BACKUPSEQUENCENAME, "key.db", "key.03"}));
  EXPECT_EQ(readFile(newest + "/key.db"), f.before["key.db"]);
  // A later save of the run adds what it replaces for the first time, to the same folder.
  SEASONTABLE[1] ^= 1;
  KEYTABLE[41] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");
  EXPECT_EQ(entriesOf(BACKUPFOLDER), folders);
  EXPECT_EQ(entriesOf(newest), (std::set<std::string>{BACKUPSEQUENCENAME, "key.db", "key.03", "season.db", "season.03"}));
  EXPECT_EQ(readFile(newest + "/key.db"), f.before["key.db"]);
  EXPECT_EQ(readFile(newest + "/season.db"), f.before["season.db"]);
}

TEST(SaveSet, ABackupThatCannotBeMadeStopsTheSave) {
  Folder f;
  writeBytes(BACKUPFOLDER, {0});  // a file where the backup folder belongs
  KEYTABLE[40] ^= 1;
  MODIFIED = 1;
  EXPECT_EQ(f.save().rfind("Couldn't make the backup '.rinktool-backup/", 0), 0u) << row(1);
  for (const char* name : SAVED) EXPECT_EQ(readFile(name), f.before[name]) << name;
  EXPECT_EQ(MODIFIED, 1);
}

TEST(SaveSet, AReadOnlyCopySavesOnlyOnceTheLockIsFreeAndNothingChangedOnDisk) {
  // The other copy has quit (the lock is free): a save takes the lock and saves, unless a
  // file changed since this copy read it, which the other copy's save would have done.
  for (const bool otherSaved : {true, false}) {
    SCOPED_TRACE(otherSaved);
    Folder f;
    Bytes other = f.before["season.db"];
    other[2] ^= 0x10;
    if (otherSaved) writeBytes("season.db", other);
    KEYTABLE[40] ^= 1;
    MODIFIED = 1;
    READONLY = 1;
    const std::string message = f.save();
    if (otherSaved) {
      EXPECT_EQ(message, "Read-only: 'season.db' was changed by another program since it was read");
      EXPECT_EQ(READONLY, 1);
      EXPECT_EQ(MODIFIED, 1);
      EXPECT_EQ(readFile("season.db"), other);
      EXPECT_EQ(readFile("key.db"), f.before["key.db"]);
    } else {
      EXPECT_EQ(message, "Save completed");
      EXPECT_EQ(READONLY, 0);
      EXPECT_EQ(MODIFIED, 0);
      EXPECT_EQ(readFile("key.db"), bytesOf(KEYTABLE));
    }
    READONLY = 0;
    UNLOCKFOLDER();
  }
}

TEST(SaveSet, RecoveryIsIdempotentAndAGoneTemporaryCountsOnlyWhenItsTargetHoldsIt) {
  // A manifest whose temporaries are all gone: completed when every target holds the bytes
  // it records (the save was made; only its manifest stayed), refused when one does not.
  for (const bool targetHolds : {true, false}) {
    SCOPED_TRACE(targetHolds);
    Folder f;
    const Bytes newKey(70, 6);
    if (targetHolds) writeBytes("key.db", newKey);
    const std::string manifest = manifestOf({{"key.db", ".key.db.Xy34Zw", newKey}});
    writeBytes(MANIFESTNAME, Bytes(manifest.begin(), manifest.end()));
    std::string failed;
    const RECOVERY outcome = RECOVERSAVE(&failed);
    if (targetHolds) {
      EXPECT_EQ(outcome, RECOVERY::COMPLETED);
      EXPECT_FALSE(fs::exists(MANIFESTNAME));
      EXPECT_EQ(readFile("key.db"), newKey);
      EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::NOTHING);  // a second run finds nothing to do
    } else {
      EXPECT_EQ(outcome, RECOVERY::FAILED);
      EXPECT_EQ(failed, "key.db");
      EXPECT_TRUE(fs::exists(MANIFESTNAME));
      EXPECT_EQ(readFile("key.db"), f.before["key.db"]);
    }
  }
}

TEST(SaveSet, AReadOnlyCopyTouchesNoLeftoverOfTheOther) {
  // The other copy is saving: its temporary files, its manifest and its half-made backup
  // are not this copy's to complete or remove.
  Folder f;
  fixture::OtherCopy other;
  ASSERT_TRUE(other.held());
  const Bytes newKey(60, 7);
  writeBytes(".key.db.Xy34Zw", newKey);
  const std::string manifest = manifestOf({{"key.db", ".key.db.Xy34Zw", newKey}});
  writeBytes(MANIFESTNAME, Bytes(manifest.begin(), manifest.end()));
  fs::create_directories(std::string(BACKUPFOLDER) + "/.new-Ab12Cd");
  const std::set<std::string> before = entriesOf(".");
  std::string error;
  ASSERT_EQ(PREPARELEAGUE(&error), 0) << error;
  EXPECT_EQ(READONLY, 1);
  EXPECT_EQ(STARTNOTICE, READONLYMESSAGE);
  EXPECT_EQ(entriesOf("."), before);
  EXPECT_EQ(readFile("key.db"), f.before["key.db"]);
  EXPECT_TRUE(fs::exists(std::string(BACKUPFOLDER) + "/.new-Ab12Cd"));
  READONLY = 0;
}

TEST(SaveSet, ABackupFolderHoldingAPutAsideJournalIsNeverPruned) {
  // Eleven numbered backups: once this run's is made, the two oldest are past the ten kept.
  // The oldest holds a journal a run put aside (the only copy of its edits), the second not.
  Folder f;
  for (int n = 1; n <= 11; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s/2030-01-%02d_00-00-00", BACKUPFOLDER, n);
    fs::create_directories(name);
    const std::string sequence = std::to_string(n) + "\n";
    writeBytes(std::string(name) + "/" + BACKUPSEQUENCENAME, Bytes(sequence.begin(), sequence.end()));
  }
  writeBytes(std::string(BACKUPFOLDER) + "/2030-01-01_00-00-00/" + JOURNALNAME, {1, 2, 3});
  KEYTABLE[40] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");
  const std::set<std::string> folders = entriesOf(BACKUPFOLDER);
  EXPECT_EQ(folders.size(), 11u);
  EXPECT_TRUE(folders.count("2030-01-01_00-00-00"));   // its journal keeps it
  EXPECT_FALSE(folders.count("2030-01-02_00-00-00"));  // the oldest without one goes
  EXPECT_EQ(readFile(std::string(BACKUPFOLDER) + "/2030-01-01_00-00-00/" + JOURNALNAME), (Bytes{1, 2, 3}));
}
