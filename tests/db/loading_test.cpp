// Start-up: the files read, the data variant, the save sets, and every way a start fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "db/bytes.h"
#include "db/files.h"
#include "db/loader.h"
#include "db/player_layout.h"
#include "console/options.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "support/league.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::League;
using fixture::TempDir;

namespace {

// Truncating lets a test overwrite a file that writeTo has already made, with fewer bytes if need
// be; an empty vector leaves a file of length zero.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// The three bytes matter to the Load test below, which expects a table of length 3 whose byte at
// index 2 is 3.
void touch(const fs::path& path) { writeBytes(path, {1, 2, 3}); }

// Starts up in dir; the status, with the message in *error.
int startIn(const fs::path& dir, std::string* error = nullptr) {
  // STARTUP takes no folder, so the current folder decides which files it reads.
  InDir in(dir);
  std::string message;
  const int status = STARTUP(&message);
  if (error) *error = message;
  return status;
}

League smallLeague(int records = 28) {
  League league(records);
  // Two of the records are not teams: 28 records give 26 teams. With two or fewer there is no team
  // 0 to hang players on.
  if (records > 2) {
    league.team(0, "ONE", "First Team");
    league.player(0, 9, 'C', "Ann", "Able");
    league.player(0, 1, 'G', "Bo", "Baker");
  }
  return league;
}


}  // namespace

// The expected team count is the number of whole records less two, held at zero: 26 records give
// 24, and 1 record gives 0 rather than -1. Of the counts tried, 28 alone selects year 1993 and
// line rule 1; 32 records fall back to 1992 and 0 like the smaller files.
TEST(Variant, RecordCountOfTeamsDbDecidesTeamsYearAndLineRules) {
  struct Case {
    int records;
    size_t trailingBytes;
    int maxTeams, year, qrxType;
  } cases[] = {
      {28, 0, 26, 1993, 1}, {26, 0, 24, 1992, 0}, {24, 0, 22, 1992, 0},
      {2, 0, 0, 1992, 0},   {28, 300, 26, 1993, 1},  // a partial record
      // Empty, or cut short before its first whole record: no teams, never fewer.
      {0, 0, 0, 1992, 0},   {0, 41, 0, 1992, 0},   {1, 0, 0, 1992, 0},
      {32, 0, 30, 1992, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("records " + std::to_string(c.records) + " + " + std::to_string(c.trailingBytes));
    TempDir dir;
    League league = smallLeague(c.records);
    // A filler other than zero shows that the tail really came from the file, since bytes past a
    // table's end may read as zero.
    league.teams.resize(league.teams.size() + c.trailingBytes, 0x5A);
    league.writeTo(dir.path());
    ASSERT_EQ(startIn(dir.path()), 0);
    EXPECT_EQ(MAXTEAMS, c.maxTeams);
    EXPECT_EQ(YEAR, c.year);
    EXPECT_EQ(QRXTYPE, c.qrxType);
    // Every byte is loaded, the partial record included.
    EXPECT_EQ(fixture::bytesOf(TEAMTABLE), league.teams);
  }
}

TEST(Variant, TooFewTeamsStillRecomputesSeasonValues) {
  TempDir dir;
  League league(2);
  const uint16_t skater = league.player(0, 9, 'C', "Ann", "Able", -1);
  // The stored points of 0 contradict 4 goals and 5 assists, so the 9 expected below can come from
  // nothing but a recomputation during the start.
  league.stat(skater, GOALS, 4).stat(skater, ASSISTS, 5).stat(skater, POINTS, 0);
  // With at least one team this file would mark save set 0 as present; two records leave no teams,
  // so the entry must stay 0.
  touch(dir.path() / "key.00");
  league.writeTo(dir.path());
  ASSERT_EQ(startIn(dir.path()), 0);
  EXPECT_EQ(GETI16(SEASONTABLE + league.seasonOffset(skater), POINTS), 9);
  EXPECT_EQ(SAVETABLE[0], 0);  // no save set is looked for without teams
}

TEST(SaveSets, FoundByTheirKeyFileBelowMaxTeamsInAnyCase) {
  TempDir dir;
  League league = smallLeague(26);  // 24 teams: sets 0 .. 23
  league.writeTo(dir.path());
  touch(dir.path() / "key.03");
  touch(dir.path() / "KEY.07");    // found case-insensitively
  touch(dir.path() / "att.05");    // no key file: not a save set
  touch(dir.path() / "teams.06");
  touch(dir.path() / "key.23");    // the last set number
  touch(dir.path() / "key.24");    // MAXTEAMS and above: never looked for
  touch(dir.path() / "key.29");
  fs::create_directory(dir.path() / "key.11");  // a folder is no file
  ASSERT_EQ(startIn(dir.path()), 0);
  // The loop runs past the 24 possible sets, so entries 24 and 29 are seen to stay 0 although
  // their key files exist.
  for (int n = 0; n < 30; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(SAVETABLE[n], n == 3 || n == 7 || n == 23 ? 1 : 0);
  }
  // The lookup returns the spelling found on disk, which a case-sensitive file system needs to
  // open the file.
  EXPECT_EQ(SAVEFILENAME("key.07"), "KEY.07");
}

TEST(Startup, SnapshotFilesAreOptional) {
  struct Case {
    bool seasonOld, teamsOld;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seasonOld) + std::to_string(c.teamsOld));
    TempDir dir;
    League league = smallLeague();
    league.snapshot();
    // One changed byte sets the old season apart from the current one, so loading season.db in its
    // place would fail the comparison below.
    league.seasonOld[0] = 0x77;
    league.writeTo(dir.path());
    // writeTo puts both snapshots on disk, and the case then takes away those it wants missing. A
    // missing one must leave status 0 and a null table pointer.
    if (!c.seasonOld) fs::remove(dir.path() / "season.old");
    if (!c.teamsOld) fs::remove(dir.path() / "teams.old");
    ASSERT_EQ(startIn(dir.path()), 0);
    EXPECT_EQ(OLDSEASONTABLE != nullptr, c.seasonOld);
    EXPECT_EQ(OLDTEAMTABLE != nullptr, c.teamsOld);
    if (c.seasonOld) {
      EXPECT_EQ(fixture::bytesOf(OLDSEASONTABLE), league.seasonOld);
    }
  }
}

TEST(Startup, AnEmptyRequiredFileIsATableOfLengthZero) {
  TempDir dir;
  League league = smallLeague();
  league.writeTo(dir.path());
  writeBytes(dir.path() / "schedule.db", {});
  ASSERT_EQ(startIn(dir.path()), 0);
  EXPECT_EQ(TABLELENGTH(SCHEDULETABLE), 0);
  // Length zero still means a real buffer: 1022 bytes from its start can be read and are zero, so
  // readers need no null check for an empty schedule. ASSERT stops at the first wrong byte instead
  // of reporting hundreds.
  for (int i = 0; i < 1022; ++i) ASSERT_EQ(SCHEDULETABLE[i], 0) << i;
}

TEST(Startup, FileNamesMatchCaseInsensitivelyAndAnExactNamePrevails) {
  TempDir dir;
  League league = smallLeague();
  league.writeTo(dir.path());
  fs::rename(dir.path() / "key.db", dir.path() / "KEY.DB");
  fs::rename(dir.path() / "teams.db", dir.path() / "Teams.Db");
  fs::rename(dir.path() / "season.db", dir.path() / "SEASON.db");
  // Both spellings of att.db: the exact one is read.
  fs::copy_file(dir.path() / "att.db", dir.path() / "ATT.DB");
  // Two bytes make the exact att.db differ from its copy ATT.DB, so the length of 2 checked below
  // tells which one was read.
  writeBytes(dir.path() / "att.db", {9, 9});
  ASSERT_EQ(startIn(dir.path()), 0);
  EXPECT_EQ(fixture::bytesOf(KEYTABLE), league.key);
  // 28 records less two: this proves that Teams.Db was found and read.
  EXPECT_EQ(MAXTEAMS, 26);
  EXPECT_EQ(TABLELENGTH(ATTTABLE), 2);
  EXPECT_EQ(SAVEFILENAME("key.db"), "KEY.DB");
  EXPECT_EQ(SAVEFILENAME("teams.db"), "Teams.Db");
  EXPECT_EQ(SAVEFILENAME("att.db"), "att.db");
}

TEST(Files, FindFile) {
  TempDir dir;
  InDir in(dir.path());
  touch("Key.Db");
  EXPECT_EQ(FINDFILE("key.db"), "Key.Db");
  EXPECT_EQ(FINDFILE("KEY.DB"), "Key.Db");
  touch("key.db");
  EXPECT_EQ(FINDFILE("key.db"), "key.db");
  EXPECT_EQ(FINDFILE("att.db"), std::nullopt);
  // When nothing matches, FINDFILE gives no value, while GAMEFILENAME hands back the name asked
  // for, so a caller still has a name to try and to report.
  EXPECT_EQ(GAMEFILENAME("att.db"), "att.db");
  // A name must match as a whole; the beginning of an existing name is not enough.
  EXPECT_EQ(FINDFILE("key.d"), std::nullopt);
}

TEST(StartupFailure, EachRequiredFileMissingEndsWithItsMessageAndStatusOne) {
  const char* required[] = {"key.db", "att.db", "season.db", "schedule.db", "teams.db", "carteams.db"};
  for (const char* name : required) {
    SCOPED_TRACE(name);
    TempDir dir;
    smallLeague().writeTo(dir.path());
    fs::remove(dir.path() / name);
    std::string error;
    EXPECT_EQ(startIn(dir.path(), &error), 1);
    EXPECT_EQ(error, std::string("Couldn't open '") + name + "'");
  }
}

TEST(StartupFailure, FilesAreReadInOrderAndTheFirstFailureIsReported) {
  TempDir dir;
  smallLeague().writeTo(dir.path());
  // Two files are missing at once. season.db comes before carteams.db in the reading order, so its
  // message is the one expected, whichever was removed first.
  fs::remove(dir.path() / "carteams.db");
  fs::remove(dir.path() / "season.db");
  std::string error;
  EXPECT_EQ(startIn(dir.path(), &error), 1);
  EXPECT_EQ(error, "Couldn't open 'season.db'");
}

// Both limits are tried from each side. A file of exactly MAXFILELENGTH loads and one byte more
// fails; 32 whole team records plus all but one byte of another still count as 32, while 33 are
// refused.
TEST(StartupFailure, FileTooLargeOrTooManyTeams) {
  struct Case {
    const char* file;
    size_t length;
    const char* error;  // empty: loads
  } cases[] = {
      {"key.db", MAXFILELENGTH, ""},
      {"key.db", MAXFILELENGTH + 1, "File 'key.db' is too large"},
      {"season.db", 70000, "File 'season.db' is too large"},
      {"teams.db", 32 * TEAMRECORDSIZE + TEAMRECORDSIZE - 1, ""},
      {"teams.db", 33 * TEAMRECORDSIZE, "Too many teams in 'teams.db'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.length));
    TempDir dir;
    League league = smallLeague();
    league.writeTo(dir.path());
    std::vector<uint8_t> bytes = fixture::readFile(dir.path() / c.file);
    // Cuts the real content or pads it with zeros to the exact length of the case.
    bytes.resize(c.length, 0);
    writeBytes(dir.path() / c.file, bytes);
    std::string error;
    const int status = startIn(dir.path(), &error);
    // An empty expected message stands for status 0, so a successful start must also leave the
    // message empty.
    EXPECT_EQ(status, *c.error ? 1 : 0);
    EXPECT_EQ(error, c.error);
  }
}

TEST(StartupFailure, NotARegularFileCannotBeOpened) {
  TempDir dir;
  smallLeague().writeTo(dir.path());
  fs::remove(dir.path() / "att.db");
  fs::create_directory(dir.path() / "att.db");
  std::string error;
  EXPECT_EQ(startIn(dir.path(), &error), 1);
  EXPECT_EQ(error, "Couldn't open 'att.db'");

  // A named pipe without a writer must not make the start wait.
  fs::remove(dir.path() / "att.db");
  ASSERT_EQ(mkfifo((dir.path() / "att.db").c_str(), 0600), 0);
  EXPECT_EQ(startIn(dir.path(), &error), 1);
  EXPECT_EQ(error, "Couldn't open 'att.db'");
}

TEST(StartupFailure, AReadShorterThanTheFileIsAFailure) {
  // Files of the kernel's attribute folder claim a length of a page and deliver a few bytes.
  const char* candidates[] = {"/sys/kernel/profiling", "/sys/kernel/uevent_seqnum",
                              "/sys/kernel/mm/transparent_hugepage/enabled"};
  const char* shortFile = nullptr;
  for (const char* c : candidates) {
    // The error_code overloads keep a candidate missing on this system from throwing. The upper
    // bound on the size matters too: a longer file would be refused as too large before the short
    // read could show.
    std::error_code ec;
    if (fs::is_regular_file(c, ec) && fs::file_size(c, ec) > fixture::readFile(c).size() &&
        fs::file_size(c, ec) <= MAXFILELENGTH) {
      shortFile = c;
      break;
    }
  }
  if (!shortFile) GTEST_SKIP() << "no file here reads shorter than its length";
  TempDir dir;
  smallLeague().writeTo(dir.path());
  fs::remove(dir.path() / "season.db");
  // The link gives the short file the name of a required one; the message must still name
  // season.db, not the link's target.
  fs::create_symlink(shortFile, dir.path() / "season.db");
  std::string error;
  EXPECT_EQ(startIn(dir.path(), &error), 1);
  EXPECT_EQ(error, "Couldn't read 'season.db'");
}

TEST(StartupFailure, MessagesNameTheFileActuallyTried) {
  TempDir dir;
  smallLeague().writeTo(dir.path());
  fs::remove(dir.path() / "key.db");
  // The search by name matches a folder as well, so the failure comes at the opening and the
  // message carries the spelling on disk.
  fs::create_directory(dir.path() / "KEY.DB");
  std::string error;
  EXPECT_EQ(startIn(dir.path(), &error), 1);
  EXPECT_EQ(error, "Couldn't open 'KEY.DB'");
}

TEST(Load, ARequiredFileThatFailsEndsTheProgramWithStatusOne) {
  TempDir dir;
  InDir in(dir.path());
  // LOAD exits the process here, so gtest runs it in a child process and matches the text against
  // its error output. The second argument decides the outcome: 0 ends the program, 1 returns null
  // for a missing file.
  EXPECT_EXIT(LOAD("key.db", 0), testing::ExitedWithCode(1), "Couldn't open 'key.db'");
  EXPECT_EQ(LOAD("key.db", 1), nullptr);
  touch("key.db");
  uint8_t* table = LOAD("key.db", 0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(TABLELENGTH(table), 3);
  EXPECT_EQ(table[2], 3);
  // The byte just past the three loaded ones is readable and zero.
  EXPECT_EQ(table[3], 0);
}

namespace {
// Records which callbacks ran and in what order. Both Main tests share it, so each clears it
// first.
std::string calls;
// Notes whether the key table was loaded by then, so running the preparation before the start
// would change the recorded text.
void prepareLists() { calls += KEYTABLE ? "prepare " : "prepare-without-tables "; }
void eventLoop() { calls += "event "; }
}  // namespace

TEST(Main, RunsPreparationAndMainLoopThenPrintsTheCredit) {
  TempDir dir;
  smallLeague().writeTo(dir.path());
  InDir in(dir.path());
  calls.clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(MAIN(prepareLists, eventLoop), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), AUTHOR + "\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(calls, "prepare event ");
  // The banner carries the version --version shows.
  EXPECT_EQ(AUTHOR.rfind(std::string("RINKTOOL ") + VERSION + ", ", 0), 0u) << AUTHOR;
}

TEST(Main, AFailedStartPrintsItsMessageAndSkipsEverythingElse) {
  TempDir dir;
  smallLeague().writeTo(dir.path());
  fs::remove(dir.path() / "teams.db");
  InDir in(dir.path());
  calls.clear();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(MAIN(prepareLists, eventLoop), 1);
  // The credit must be missing as well: a failed start returns before either callback and before
  // the closing line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "rinktool: Couldn't open 'teams.db'\n");
  EXPECT_EQ(calls, "");
}
