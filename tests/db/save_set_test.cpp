// Saving as one set: only changed files are replaced, what another program wrote is not
// overwritten unasked, an interrupted save is completed at the next start, backups are kept,
// foreign links are refused, and a read-only copy writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "console/backend.h"
#include "console/screen.h"
#include "db/backups.h"
#include "db/league_lock.h"
#include "db/save_commit.h"
#include "db/saving.h"
#include "db/startup.h"
#include "db/tables.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::readFile;
using fixture::TempDir;

namespace {

using Bytes = std::vector<uint8_t>;
const char* const SAVED[] = {"teams.db", "carteams.db", "season.db", "key.db", "att.db",
                             "teams.03", "carteams.03", "season.03", "key.03", "att.03"};

void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::string row(int r) {
  std::string text = console::screen().rowText(r);
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}
Bytes bytesOf(const uint8_t* table) { return Bytes(table, table + TABLELENGTH(table)); }

std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// A league in its own folder with save set 3 (a copy of the main files), started up there.
struct Folder {
  TempDir dir;
  InDir in{dir.path()};
  std::map<std::string, Bytes> before;

  Folder() {
    fixture::League league;
    for (int t = 0; t < 26; ++t) {
      league.team(t, "C" + std::to_string(t), "Club " + std::to_string(t));
      league.player(t, 9, 'C', "Sid", "Skater" + std::to_string(t));
    }
    league.scheduleEnd();
    league.writeTo(dir.path());
    for (const char* stem : {"teams", "carteams", "season", "key", "att"})
      fs::copy_file(std::string(stem) + ".db", std::string(stem) + ".03");
    // What the consistency pass would change is put on disk first, so that only the
    // tests' own edits make a file differ.
    start();
    for (const char* name : SAVED) {
      const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
      const uint8_t* table = stem == "teams" ? TEAMTABLE : stem == "carteams" ? CARTEAMTABLE
                             : stem == "season" ? SEASONTABLE : stem == "key" ? KEYTABLE : ATTTABLE;
      writeBytes(name, bytesOf(table));
    }
    start();
    for (const char* name : SAVED) before[name] = readFile(name);
  }
  void start() {
    std::string error;
    EXPECT_EQ(STARTUP(&error), 0) << error;
  }
  // Saves (answering the questions with answers, then any key); the message it ends on.
  std::string save(const std::string& answers = "") {
    console::ScopedScript script;
    script->keys(answers + " ");
    SAVE(0);
    EXPECT_EQ(script->pending(), 0u);
    return row(1);
  }
};

}  // namespace

TEST(SaveSet, OnlyTheFilesWhoseBytesChangeAreReplacedAndNothingTheGameWroteIsReverted) {
  Folder f;
  // The game rewrites season.db while the editor runs; the user changes a key byte only.
  Bytes game = f.before["season.db"];
  game[3] ^= 0x55;
  writeBytes("season.db", game);
  const struct stat teamsBefore = [] { struct stat st; stat("teams.db", &st); return st; }();
  KEYTABLE[40] ^= 1;
  MODIFIED = 1;
  EXPECT_EQ(f.save(), "Save completed");
  EXPECT_EQ(readFile("season.db"), game);
  EXPECT_EQ(readFile("key.db"), bytesOf(KEYTABLE));
  EXPECT_EQ(readFile("key.03"), bytesOf(KEYTABLE));
  struct stat teamsAfter;
  stat("teams.db", &teamsAfter);
  EXPECT_EQ(teamsAfter.st_ino, teamsBefore.st_ino);  // not replaced at all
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
    EXPECT_TRUE(name[0] != '.') << name << " left behind";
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
  std::string manifest("rinktool-save 1", 16);
  for (const char* s : {"./.teams.db.Ab12Cd", "teams.db", "./.key.db.Xy34Zw", "key.db", "./.att.03.Qq99Rr", "att.03"})
    manifest.append(s, std::strlen(s) + 1);
  manifest.append("end", 4);
  fs::remove(".teams.db.Ab12Cd");  // already put in place
  writeBytes(MANIFESTNAME, Bytes(manifest.begin(), manifest.end()));
  std::string failed;
  EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::COMPLETED);
  EXPECT_EQ(readFile("teams.db"), newTeams);
  EXPECT_EQ(readFile("key.db"), newKey);
  EXPECT_EQ(readFile("att.03"), newAtt);
  EXPECT_EQ(readFile("season.db"), f.before["season.db"]);
  for (const std::string& name : entriesOf(".")) {
    EXPECT_TRUE(name[0] != '.') << name << " left behind";
  }
  EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::NOTHING);
}

TEST(SaveSet, AManifestThatIsNotOneOfOursIsNotActedOn) {
  struct Case {
    const char* what;
    std::vector<std::string> fields;
  } cases[] = {
      {"no trailer", {"rinktool-save 1", "./.key.db.Xy34Zw", "key.db"}},
      {"a target outside the temporary's folder", {"rinktool-save 1", "./.key.db.Xy34Zw", "/tmp/key.db", "end"}},
      {"a temporary of another name", {"rinktool-save 1", "./.att.db.Xy34Zw", "key.db", "end"}},
      {"another header", {"rinktool-save 2", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    writeBytes(".key.db.Xy34Zw", {1, 2});
    std::string text;
    for (const std::string& field : c.fields) text.append(field.c_str(), field.size() + 1);
    writeBytes(MANIFESTNAME, Bytes(text.begin(), text.end()));
    std::string failed;
    EXPECT_EQ(RECOVERSAVE(&failed), RECOVERY::FAILED);
    EXPECT_EQ(failed, MANIFESTNAME);
    EXPECT_EQ(readFile("key.db"), f.before["key.db"]);
    EXPECT_TRUE(fs::exists(MANIFESTNAME));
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
  EXPECT_EQ(entriesOf(newest), (std::set<std::string>{"key.db", "key.03"}));
  EXPECT_EQ(readFile(newest + "/key.db"), f.before["key.db"]);
  // A later save of the run adds what it replaces for the first time, to the same folder.
  SEASONTABLE[1] ^= 1;
  KEYTABLE[41] ^= 1;
  EXPECT_EQ(f.save(), "Save completed");
  EXPECT_EQ(entriesOf(BACKUPFOLDER), folders);
  EXPECT_EQ(entriesOf(newest), (std::set<std::string>{"key.db", "key.03", "season.db", "season.03"}));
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

TEST(SaveSet, ALinkOfAnotherUserIsRefused) {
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
    fs::remove("att.03");
    fs::create_symlink(victim, "att.03");
    ASSERT_EQ(lchown("att.03", c.owner, c.owner), 0);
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

TEST(SaveSet, AReadOnlyCopySaysSoAndWritesNothing) {
  Folder f;
  KEYTABLE[40] ^= 1;
  MODIFIED = 1;
  READONLY = 1;
  EXPECT_EQ(f.save(), READONLYMESSAGE);
  READONLY = 0;
  for (const char* name : SAVED) EXPECT_EQ(readFile(name), f.before[name]) << name;
  EXPECT_EQ(MODIFIED, 1);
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
  EXPECT_STREQ(STARTNOTICE, nullptr);
}
