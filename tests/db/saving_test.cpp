// Saving: what is written, in which order, and that a failure never costs a file.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "console/backend.h"
#include "console/screen.h"
#include "db/consistency.h"
#include "db/player_layout.h"
#include "db/saving.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::League;
using fixture::readFile;
using fixture::TempDir;

namespace {

const char* const MAINFILES[] = {"teams.db", "carteams.db", "season.db", "key.db", "att.db"};

using fixture::bytesOf;
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
std::string row(int r) {
  std::string text = console::screen().rowText(r);
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

League sampleLeague() {
  League league;
  for (int t = 0; t < 26; ++t) {
    league.team(t, "C" + std::to_string(t), "Club " + std::to_string(t));
    const uint16_t g = league.player(t, 1, 'G', "Gil", "Goalie" + std::to_string(t));
    league.stat(g, GAMESPLAYED, 10).stat(g, GOALSALLOWED, static_cast<int16_t>(20 + t));
    league.stat(g, SHOTSAGAINST, 300);
    const uint16_t s = league.player(t, 9, 'C', "Sid", "Skater" + std::to_string(t));
    league.stat(s, GOALS, static_cast<int16_t>(t)).stat(s, ASSISTS, 3);
  }
  league.game(10, 5, 0, 1, 3, 2).game(10, 6, 2, 3).scheduleEnd();
  league.snapshot();
  return league;
}

// Where each table is saved, in the order of saving: the main files, then each set.
std::vector<std::string> saveOrder(const std::vector<int>& sets) {
  std::vector<std::string> names(std::begin(MAINFILES), std::end(MAINFILES));
  for (int n : sets)
    for (const char* stem : {"teams", "carteams", "season", "key", "att"}) {
      char name[24];
      std::snprintf(name, sizeof name, "%s.%02d", stem, n);
      names.push_back(name);
    }
  return names;
}
const uint8_t* tableFor(const std::string& name) {
  const std::string stem = name.substr(0, name.find('.'));
  return stem == "teams" ? TEAMTABLE : stem == "carteams" ? CARTEAMTABLE : stem == "season" ? SEASONTABLE
         : stem == "key" ? KEYTABLE : ATTTABLE;
}

// A league in a folder, started up there, with save sets 2 and 5, and every table then
// changed, so that each saved file differs from the one on disk.
struct SavedLeague {
  TempDir dir;
  std::map<std::string, std::vector<uint8_t>> before;

  SavedLeague() {
    sampleLeague().writeTo(dir.path());
    for (const std::string& name : saveOrder({2, 5})) {
      if (name.find(".db") != std::string::npos) continue;
      writeBytes(dir.path() / name, {static_cast<uint8_t>(name.size())});
    }
    writeBytes(dir.path() / "key.26", {1});  // MAXTEAMS is 26: not a set
    for (const auto& entry : fs::directory_iterator(dir.path()))
      before[entry.path().filename()] = readFile(entry.path());
    InDir in(dir.path());
    std::string error;
    EXPECT_EQ(STARTUP(&error), 0) << error;
    TEAMTABLE[700] ^= 1;      // bytes no pass derives
    CARTEAMTABLE[50] ^= 1;
    SEASONTABLE[0] ^= 1;
    KEYTABLE[35] ^= 1;
    ATTTABLE[1] ^= 1;
    MODIFIED = 1;
  }
  std::vector<uint8_t> file(const std::string& name) const { return readFile(dir.path() / name); }
  // The folder's entries: no temporary file may be left behind (the lock's file stays).
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename() != ".rinktool-lock") names.insert(entry.path().filename());
    return names;
  }
  std::set<std::string> entriesBefore() const {
    std::set<std::string> names;
    for (const auto& [name, bytes] : before) names.insert(name);
    return names;
  }
};

// The names renamed into a folder while f runs, in order.
template <class F>
std::vector<std::string> filesReplacedDuring(const fs::path& dir, F f) {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(fd, 0);
  inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO | IN_CREATE);
  f();
  std::vector<std::string> names;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      const std::string name = event->len ? event->name : "";
      if (name[0] != '.') names.push_back(name);  // temporary files start with a dot
      p += sizeof(inotify_event) + event->len;
    }
  close(fd);
  return names;
}

// Runs f in a forked child (so limits and a changed user stay there); the child's status.
template <class F>
int inChild(F f) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(Save, WritesFiveTablesToTheMainFilesThenToEachSaveSetInOrder) {
  SavedLeague league;
  InDir in(league.dir.path());
  console::ScopedScript script;
  script->keys(" ");
  const struct stat scheduleBefore = [] { struct stat st; stat("schedule.db", &st); return st; }();
  const std::vector<std::string> replaced = filesReplacedDuring(league.dir.path(), [] { SAVE(0); });
  EXPECT_EQ(replaced, saveOrder({2, 5}));
  for (const std::string& name : saveOrder({2, 5})) EXPECT_EQ(league.file(name), bytesOf(tableFor(name))) << name;
  // Never written: the schedule, the snapshot, and the set at MAXTEAMS.
  for (const char* name : {"schedule.db", "season.old", "teams.old", "key.26"})
    EXPECT_EQ(league.file(name), league.before[name]) << name;
  struct stat scheduleAfter;
  stat("schedule.db", &scheduleAfter);
  EXPECT_EQ(scheduleAfter.st_ino, scheduleBefore.st_ino);
  EXPECT_EQ(scheduleAfter.st_mtim.tv_nsec, scheduleBefore.st_mtim.tv_nsec);
  EXPECT_EQ(MODIFIED, 0);
  EXPECT_EQ(row(1), "Save completed");
  EXPECT_EQ(row(2), "Press any key to continue");
  EXPECT_EQ(script->pending(), 0u);
  std::set<std::string> expected = league.entriesBefore();
  expected.insert(".rinktool-backup");  // the first save of a run keeps the old files
  EXPECT_EQ(league.entries(), expected);
}

TEST(Save, AsksFirstAndOnlyYesSaves) {
  struct Case {
    int key;
    bool saves;
  } cases[] = {{'n', false}, {27, false}, {13, false}, {'y', true}, {'Y', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    SavedLeague league;
    InDir in(league.dir.path());
    console::ScopedScript script;
    script->key(c.key);
    if (c.saves) script->key(' ');
    SAVE(1);
    EXPECT_EQ(league.file("teams.db") == bytesOf(TEAMTABLE), c.saves);
    EXPECT_EQ(league.file("att.05") == bytesOf(ATTTABLE), c.saves);
    EXPECT_EQ(MODIFIED, c.saves ? 0 : 1);
    EXPECT_EQ(row(1), c.saves ? "Save completed" : "Are you sure to save?");
    EXPECT_EQ(script->pending(), 0u);
  }
}

TEST(Save, AFileThatCannotBeOpenedStopsTheSaveAndWritesNothing) {
  // Each of the fifteen files in turn has a folder in its place (the save asks about it,
  // since it is not what was read, and is told to go on).
  const std::vector<std::string> order = saveOrder({2, 5});
  for (size_t failing = 0; failing < order.size(); ++failing) {
    const std::string& name = order[failing];
    SCOPED_TRACE(name);
    SavedLeague league;
    InDir in(league.dir.path());
    fs::remove(name);
    fs::create_directory(name);
    console::ScopedScript script;
    script->keys("y ");
    SAVE(0);
    EXPECT_EQ(row(1), "Couldn't open '" + name + "' for writing");
    EXPECT_EQ(row(2), "Press any key to continue");
    EXPECT_EQ(script->pending(), 0u);
    EXPECT_EQ(MODIFIED, 1);
    for (size_t i = 0; i < order.size(); ++i) {
      if (i != failing) {
        EXPECT_EQ(league.file(order[i]), league.before[order[i]]) << order[i];
      }
    }
    EXPECT_TRUE(fs::is_directory(name));
    EXPECT_EQ(league.entries(), league.entriesBefore());
  }
}

TEST(Save, AWriteThatFailsPartWayLeavesEveryOldFileWhole) {
  SavedLeague league;
  InDir in(league.dir.path());
  ASSERT_GT(TABLELENGTH(TEAMTABLE), 8192);  // teams.db, written first, is cut off
  const int status = inChild([] {
    // The file-size limit lets the first 4096 bytes through, then refuses the rest. The
    // signal it raises keeps its default action, which would end the program.
    struct rlimit limit = {4096, 4096};
    signal(SIGXFSZ, SIG_DFL);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
    console::ScopedScript script;
    script->keys(" ");
    SAVE(0);
    if (row(1) != "Write error on file 'teams.db'") return 1;
    if (row(2) != "Press any key to continue" || script->pending() != 0) return 2;
    if (MODIFIED != 1) return 3;
    struct sigaction after {};
    sigaction(SIGXFSZ, nullptr, &after);
    if (after.sa_handler != SIG_DFL) return 4;  // the signal's action is given back
    return 0;
  });
  ASSERT_NE(status, 99) << "setrlimit failed";
  EXPECT_EQ(status, 0);
  for (const std::string& name : saveOrder({2, 5})) EXPECT_EQ(league.file(name), league.before[name]) << name;
  EXPECT_EQ(league.entries(), league.entriesBefore());
}

TEST(Save, WithoutWritePermissionAFileCannotBeOpenedAndNothingIsWritten) {
  // As root permissions stop nothing, so the child drops to an unprivileged user first.
  struct Case {
    const char* what;
    mode_t folderMode;
    bool lockFile;             // the league's lock file is there already, writable by all
    const char* readOnlyFile;  // the one file of mode 0444; every other one 0666
    const char* message;       // what the save says ("%s": the league folder)
  } cases[] = {
      {"folder not writable", 0755, true, nullptr, "Couldn't create a file in '%s'"},
      {"folder not writable, never locked", 0755, false, nullptr, "Couldn't lock the league ('Permission denied')"},
      {"one file not writable", 0777, false, "key.db", "Couldn't open 'key.db' for writing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavedLeague league;
    InDir in(league.dir.path());
    for (const std::string& name : saveOrder({2, 5}))
      fs::permissions(name, static_cast<fs::perms>(c.readOnlyFile && name == c.readOnlyFile ? 0444 : 0666));
    if (c.lockFile) {
      writeBytes(".rinktool-lock", {});
      fs::permissions(".rinktool-lock", static_cast<fs::perms>(0666));
    }
    fs::permissions(league.dir.path(), static_cast<fs::perms>(c.folderMode));
    std::string expected = c.message;
    if (expected.find("%s") != std::string::npos) expected.replace(expected.find("%s"), 2, fs::current_path().string());
    const int status = inChild([&expected] {
      if (geteuid() == 0 && setuid(65534) != 0) return 99;
      console::ScopedScript script;
      script->keys(" ");
      SAVE(0);
      if (row(1) != expected) {
        std::fprintf(stderr, "row 1: %s\n", row(1).c_str());
        return 1;
      }
      return MODIFIED == 1 ? 0 : 2;
    });
    fs::permissions(league.dir.path(), fs::perms::owner_all);
    ASSERT_NE(status, 99) << "setuid failed";
    EXPECT_EQ(status, 0);
    for (const std::string& name : saveOrder({2, 5})) EXPECT_EQ(league.file(name), league.before[name]) << name;
    EXPECT_EQ(league.entries(), league.entriesBefore());
  }
}

TEST(Save, ASymlinkedFileStaysALinkAndTheTargetKeepsItsMode) {
  SavedLeague league;
  InDir in(league.dir.path());
  fs::create_directory("data");
  fs::rename("teams.db", "data/teams.real");
  fs::create_symlink("data/teams.real", "teams.db");
  fs::permissions("data/teams.real", static_cast<fs::perms>(0640));
  // A chain of two links, the second one absolute.
  fs::rename("carteams.db", "data/carteams.real");
  fs::create_symlink(fs::absolute("data/carteams.real"), "data/carteams.link");
  fs::create_symlink("data/carteams.link", "carteams.db");
  console::ScopedScript script;
  script->keys(" ");
  SAVE(0);
  EXPECT_EQ(row(1), "Save completed");
  EXPECT_TRUE(fs::is_symlink("teams.db"));
  EXPECT_EQ(fs::read_symlink("teams.db"), "data/teams.real");
  EXPECT_EQ(readFile("data/teams.real"), bytesOf(TEAMTABLE));
  EXPECT_EQ(static_cast<int>(fs::status("data/teams.real").permissions()), 0640);
  EXPECT_TRUE(fs::is_symlink("carteams.db"));
  EXPECT_TRUE(fs::is_symlink("data/carteams.link"));
  EXPECT_EQ(readFile("data/carteams.real"), bytesOf(CARTEAMTABLE));
  // Nothing left beside the targets: their temporary files went where they were renamed.
  std::set<std::string> data;
  for (const auto& entry : fs::directory_iterator("data")) data.insert(entry.path().filename());
  EXPECT_EQ(data, (std::set<std::string>{"carteams.link", "carteams.real", "teams.real"}));
}

TEST(Save, AnEmptyTableWritesEmptyFiles) {
  SavedLeague league;
  InDir in(league.dir.path());
  ATTTABLE = NEWTABLE(nullptr, 0);  // the store keeps the old image; RELEASETABLES frees both
  console::ScopedScript script;
  script->keys(" ");
  SAVE(0);
  EXPECT_EQ(row(1), "Save completed");
  for (const char* name : {"att.db", "att.02", "att.05"}) {
    EXPECT_TRUE(fs::is_regular_file(name)) << name;
    EXPECT_EQ(fs::file_size(name), 0u) << name;
  }
  EXPECT_EQ(league.file("key.db"), bytesOf(KEYTABLE));
}

TEST(Save, WritesBackToTheNamesFoundInAnyCase) {
  TempDir dir;
  sampleLeague().writeTo(dir.path());
  InDir in(dir.path());
  fs::rename("teams.db", "TEAMS.DB");
  fs::rename("key.db", "Key.Db");
  writeBytes("KEY.02", {1});
  writeBytes("Teams.02", {1});
  std::string error;
  ASSERT_EQ(STARTUP(&error), 0) << error;
  console::ScopedScript script;
  script->keys(" ");
  SAVE(0);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"TEAMS.DB", "carteams.db", "season.db", "Key.Db", "att.db",
                                          "schedule.db", "season.old", "teams.old", "Teams.02", ".rinktool-backup", ".rinktool-lock",
                                          "carteams.02", "season.02", "KEY.02", "att.02"}));
  EXPECT_EQ(readFile("Teams.02"), bytesOf(TEAMTABLE));
  EXPECT_EQ(readFile("KEY.02"), bytesOf(KEYTABLE));
}

TEST(Save, LoadingAndSavingChangesOnlyWhatThePassDerives) {
  League league = sampleLeague();
  // Three stale values the pass puts right: a skater's points, a team index, a companion name.
  const uint16_t skater = league.player(3, 17, 'L', "Stale", "Points");
  league.stat(skater, GOALS, 5).stat(skater, ASSISTS, 6);
  league.installTables();
  FIXI();
  league.key = bytesOf(KEYTABLE);
  league.season = bytesOf(SEASONTABLE);
  league.carteams = bytesOf(CARTEAMTABLE);
  const size_t pointsAt = league.seasonOffset(skater) + POINTS;
  league.season[pointsAt] = 0;
  league.key[skater + PLAYERTEAM] = 9;
  league.carteams[4 * CARTEAMRECORDSIZE + LONGNAME] = 'X';

  TempDir dir;
  league.writeTo(dir.path());
  InDir in(dir.path());
  std::string error;
  ASSERT_EQ(STARTUP(&error), 0) << error;
  console::ScopedScript script;
  script->keys(" ");
  SAVE(0);
  auto differences = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> at;
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i]) at.push_back(i);
    return at;
  };
  EXPECT_EQ(differences(readFile("season.db"), league.season), std::vector<size_t>{pointsAt});
  EXPECT_EQ(differences(readFile("key.db"), league.key), std::vector<size_t>{size_t{skater} + PLAYERTEAM});
  EXPECT_EQ(differences(readFile("carteams.db"), league.carteams),
            std::vector<size_t>{4 * CARTEAMRECORDSIZE + LONGNAME});
  EXPECT_EQ(readFile("teams.db"), league.teams);
  EXPECT_EQ(readFile("att.db"), league.att_);
}
