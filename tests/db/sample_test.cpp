// The sample-league generator: its files load, and hold a plausible, consistent league.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "console/backend.h"
#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/saving.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace fs = std::filesystem;
using fixture::InDir;
using fixture::readFile;
using fixture::TempDir;

namespace {

// Runs the generator as a separate process through the shell, then judges it by exit status,
// printed text and the files it leaves. The deepest test loads those files with STARTUP, which
// fills the global tables, and walks the raw records by byte offset, so its checks depend on a
// successful load and on the current directory being the league folder. The other tests compare
// files byte for byte: after a load and save, between seeds, and before and after a refused run.
const char* const GAMEFILES[] = {"key.db",   "att.db",      "season.db",  "schedule.db",
                                 "teams.db", "carteams.db", "season.old", "teams.old"};

// Runs the generator; its exit status, with what it printed.
int runSample(const std::string& args, std::string* output) {
  // The output is captured in a folder of its own, so the capture file does not show up among the
  // league's files.
  TempDir scratch;
  const fs::path out = scratch.path() / "out";
  // The shell splits args on spaces, which lets one string carry a folder and options but means a
  // folder name must not contain a space. The order of the redirections matters: stderr is joined
  // to stdout after stdout already points at the file, so both end up in it.
  const int status = std::system((std::string(RINKTOOL_SAMPLE) + " " + args + " >" + out.string() + " 2>&1").c_str());
  *output = fixture::readText(out);
  // A generator that was killed by a signal has no exit status and gives -1, which equals none of
  // the expected statuses.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using fixture::bytesOf;

// The findings of the game's line rules for one team (no text: just whether any holds).
bool lineUpBroken(int t) {
  const uint8_t* team = TEAMTABLE + t * TEAMRECORDSIZE;
  const uint8_t* lines = team + LINEBLOCK;
  const uint8_t* scratches = team + SCRATCHES;
  // Scratches and lines both name a player by roster slot index, not by key record. An unused
  // scratch entry holds NOPLAYER and is skipped so that it matches no slot.
  auto scratched = [&](uint8_t slot) {
    for (int s = 0; s < SCRATCHSLOTS; ++s)
      if (scratches[s] != NOPLAYER && scratches[s] == slot) return true;
    return false;
  };
  int goalies = 0, skaters = 0;
  for (int j = 0; j < ROSTERSLOTS; ++j) {
    // The empty test must come first: a filled roster word is a byte offset into KEYTABLE, and the
    // next line indexes with it.
    if (GETU16(team, ROSTERSLOT(j)) == EMPTYROSTERWORD || scratched(static_cast<uint8_t>(j))) continue;
    (KEYTABLE[GETU16(team, ROSTERSLOT(j)) + POSITION] == 'G' ? goalies : skaters)++;
  }
  // Only dressed players are counted here, that is, rostered and not scratched.
  bool broken = goalies != 2 || skaters != (QRXTYPE ? 18 : 22);
  static const int positions[13] = {3, 3, 3, 3, 2, 2, 2, 5, 5, 4, 4, 2, 2};
  for (int line = 0, first = 0; line < 13; first += positions[line++])
    for (int i = 0; i < positions[line]; ++i) {
      const uint8_t slot = lines[first + i];
      broken |= slot == NOPLAYER || scratched(slot);
      // Looks back only within the same line, so a player may appear in several lines but not
      // twice in one.
      for (int k = 0; k < i; ++k) broken |= lines[first + k] == slot;
    }
  return broken;
}

}  // namespace

TEST(Sample, WritesALeagueThatLoadsAndHoldsTogether) {
  struct Variant {
    const char* args;
    int maxTeams, rosterMin, rosterMax, goaliesMin;
  } variants[] = {
      {"", 26, 23, 27, 2},
      {"--teams 24 --seed 7", 24, 24, 27, 2},
      {"--largest", 30, 28, 28, 3},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.args);
    TempDir dir;
    std::string output;
    ASSERT_EQ(runSample(dir.path().string() + "/league " + v.args, &output), 0) << output;
    EXPECT_EQ(output, "");
    const fs::path folder = dir.path() / "league";  // created by the generator
    for (const char* name : GAMEFILES) {
      ASSERT_TRUE(fs::is_regular_file(folder / name)) << name;
      EXPECT_LE(fs::file_size(folder / name), MAXFILELENGTH) << name;
    }
    InDir in(folder);
    std::string error;
    ASSERT_EQ(STARTUP(&error), 0) << error;
    ASSERT_EQ(MAXTEAMS, v.maxTeams);
    // Fatal checks, because both old tables are dereferenced further down.
    ASSERT_NE(OLDSEASONTABLE, nullptr);
    ASSERT_NE(OLDTEAMTABLE, nullptr);

    // Already consistent: the pass at start-up changed nothing.
    EXPECT_EQ(bytesOf(KEYTABLE), readFile("key.db"));
    EXPECT_EQ(bytesOf(SEASONTABLE), readFile("season.db"));
    EXPECT_EQ(bytesOf(CARTEAMTABLE), readFile("carteams.db"));

    // Rosters: whole key records, no player twice, 2 or 3 goalies.
    const int keyLength = TABLELENGTH(KEYTABLE);
    // Shared by all teams, so a repeat is caught within one roster as well as across two.
    std::set<uint16_t> rostered;
    int brokenTeams = 0;
    for (int t = 0; t < MAXTEAMS; ++t) {
      const uint8_t* team = TEAMTABLE + t * TEAMRECORDSIZE;
      int players = 0, goalies = 0;
      for (int j = 0; j < ROSTERSLOTS; ++j) {
        if (team[ROSTERSLOT(j) + ROSTEREMPTYBYTE] == 0xFF) continue;
        const uint16_t k = GETU16(team, ROSTERSLOT(j));
        // Offset and range are asserted fatally before KEYTABLE is read at k.
        ASSERT_EQ(k % KEYRECORDSIZE, 0);
        ASSERT_LE(k + KEYRECORDSIZE, keyLength);
        EXPECT_TRUE(rostered.insert(k).second) << "player on two rosters";
        ++players;
        goalies += KEYTABLE[k + POSITION] == 'G';
      }
      EXPECT_GE(players, v.rosterMin) << t;
      EXPECT_LE(players, v.rosterMax) << t;
      EXPECT_GE(goalies, v.goaliesMin) << t;
      EXPECT_LE(goalies, 3) << t;
      brokenTeams += lineUpBroken(t);
    }
    // Most line-ups are valid, a few are broken on purpose.
    EXPECT_GE(brokenTeams, 3);
    EXPECT_LE(brokenTeams, 6);
    // Every key record belongs to a listed team; the biggest league fills key.db.
    for (int k = 0; k + KEYRECORDSIZE <= keyLength; k += KEYRECORDSIZE) EXPECT_LT(KEYTABLE[k], MAXTEAMS);
    if (v.maxTeams == 30) {
      // One more record would pass the file size limit. The next check shows that some of these
      // players are on no roster.
      EXPECT_GT(keyLength + KEYRECORDSIZE, static_cast<int>(MAXFILELENGTH));
      EXPECT_GT(keyLength / KEYRECORDSIZE, static_cast<int>(rostered.size()));
    }

    // Player ratings mostly 10 to 35 (byte 0 is the hand).
    int ratings = 0, typical = 0;
    for (int k = 0; k < keyLength; k += KEYRECORDSIZE) {
      // Each key record holds the byte offset of its player's ratings in ATTTABLE. How many bytes
      // to read there depends on whether he is a goalie.
      const uint8_t* att = ATTTABLE + GETU16(KEYTABLE + k, ATTOFFSET);
      const int bytes = KEYTABLE[k + POSITION] == 'G' ? GOALIEATTBYTES : SKATERATTBYTES;
      for (int b = 1; b < bytes; ++b, ++ratings) typical += att[b] >= 10 && att[b] <= 35;
    }
    // With 1000 ratings, at least 751 must lie in the range.
    EXPECT_GT(typical, ratings * 3 / 4);

    // The schedule: in date order from October to June, every team in it, played up to
    // mid-season, no team twice on a date, closed by the end record.
    const uint8_t* game = SCHEDULETABLE + 2;
    const uint8_t* end = SCHEDULETABLE + TABLELENGTH(SCHEDULETABLE);
    int lastDate = -1, played = 0, games = 0;
    bool unplayedSeen = false;
    std::set<int> teamsSeen, teamsToday;
    for (; game[0] != 255; game += 6, ++games) {
      // Strictly less, so that another record, the closing one, still fits after this game.
      ASSERT_LT(game + 6, end);
      const int month = game[0], day = game[1];
      ASSERT_TRUE((month >= 10 && month <= 12) || (month >= 1 && month <= 6)) << month;
      ASSERT_TRUE(day >= 1 && day <= 31);
      // Turns month and day into a number that rises through the season: October counts as 0,
      // January as 3, June as 8. October 31 gives 31, November 1 gives 33 and January 10 gives
      // 106. The factor 32 exceeds the longest month, so dates cannot collide.
      const int date = (month >= 10 ? month - 10 : month + 2) * 32 + day;
      ASSERT_GE(date, lastDate);
      // Forgetting the day's teams at a change of date is enough because the dates were just shown
      // not to go backwards.
      if (date != lastDate) teamsToday.clear();
      lastDate = date;
      ASSERT_LT(game[2], MAXTEAMS);
      ASSERT_LT(game[3], MAXTEAMS);
      // The second insert also fails if a team is matched against itself.
      EXPECT_TRUE(teamsToday.insert(game[2]).second && teamsToday.insert(game[3]).second);
      teamsSeen.insert(game[2]);
      teamsSeen.insert(game[3]);
      // 255 in byte 4 marks a game not yet played; byte 5 must then be 255 too.
      if (game[4] != 255) {
        EXPECT_FALSE(unplayedSeen) << "a played game after an unplayed one";
        EXPECT_NE(game[5], 255);
        ++played;
      } else {
        unplayedSeen = true;
        EXPECT_EQ(game[5], 255);
      }
    }
    EXPECT_EQ(game[4], 255);
    // The end record is the last thing in the table.
    EXPECT_EQ(game + 6, end);
    EXPECT_EQ(static_cast<int>(teamsSeen.size()), MAXTEAMS);
    // Between two and three fifths played: of 1000 games, 401 to 599.
    EXPECT_GT(played, games * 2 / 5);
    EXPECT_LT(played, games * 3 / 5);

    // Team statistics follow the games played; the snapshot is of an earlier date.
    int teamGames = 0, oldTeamGames = 0;
    for (int t = 0; t < MAXTEAMS; ++t) {
      const uint8_t* team = TEAMTABLE + t * TEAMRECORDSIZE;
      teamGames += team[TEAMGAMESPLAYED];
      oldTeamGames += OLDTEAMTABLE[t * TEAMRECORDSIZE + TEAMGAMESPLAYED];
      EXPECT_EQ(team[TEAMGAMESPLAYED], team[TEAMWINS] + team[TEAMLOSSES] + team[TEAMTIES]);
    }
    // Each played game counts once for both of its teams.
    EXPECT_EQ(teamGames, 2 * played);
    EXPECT_GT(oldTeamGames, 0);
    EXPECT_LT(oldTeamGames, teamGames);
    for (int k = 0; k < keyLength; k += KEYRECORDSIZE) {
      const uint16_t s = GETU16(KEYTABLE + k, SEASONOFFSET);
      // The same offset addresses a player in the current and the old season table, so his two
      // records can be compared directly.
      ASSERT_LE(GETI16(OLDSEASONTABLE + s, GAMESPLAYED), GETI16(SEASONTABLE + s, GAMESPLAYED));
    }
  }
}

TEST(Sample, LoadingAndSavingTheSampleChangesNoByte) {
  TempDir dir;
  std::string output;
  ASSERT_EQ(runSample(dir.path().string(), &output), 0) << output;
  InDir in(dir.path());
  std::map<std::string, std::vector<uint8_t>> before;
  // Read before STARTUP, so a change made while loading would show as well as one made by SAVE.
  for (const char* name : GAMEFILES) before[name] = readFile(name);
  std::string error;
  ASSERT_EQ(STARTUP(&error), 0) << error;
  console::ScopedScript script;
  // The scripted key has to be queued before SAVE runs, to answer its wait for a key press.
  script->keys(" ");
  SAVE(0);
  for (const char* name : GAMEFILES) EXPECT_EQ(readFile(name), before[name]) << name;
}

TEST(Sample, TheSameSeedGivesTheSameLeague) {
  TempDir dir;
  std::string output;
  const std::string a = (dir.path() / "a").string(), b = (dir.path() / "b").string(),
                    c = (dir.path() / "c").string();
  ASSERT_EQ(runSample(a + " --seed 42", &output), 0) << output;
  // The option comes before the folder here, so this also shows that argument order does not
  // matter.
  ASSERT_EQ(runSample("--seed 42 " + b, &output), 0) << output;
  ASSERT_EQ(runSample(c + " --seed 43", &output), 0) << output;
  for (const char* name : GAMEFILES) EXPECT_EQ(readFile(fs::path(a) / name), readFile(fs::path(b) / name)) << name;
  EXPECT_NE(readFile(fs::path(a) / "key.db"), readFile(fs::path(c) / "key.db"));
}

TEST(Sample, UsageErrorsEndWithStatusTwo) {
  TempDir dir;
  const std::string folder = (dir.path() / "x").string();
  // In turn: no folder, a refused team count, a missing value, a value that is not a number, an
  // unknown option, two folders, and two options that exclude each other.
  const std::string cases[] = {"", folder + " --teams 25", folder + " --seed", folder + " --seed ten",
                               folder + " --frobnicate", folder + " " + folder + "2",
                               folder + " --largest --teams 24"};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    std::string output;
    EXPECT_EQ(runSample(args, &output), 2);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(output.rfind("rinktool-sample: ", 0), 0u) << output;
    EXPECT_NE(output.find(" (see rinktool-sample --help)\n"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder));
  }
}

namespace {

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each entry of folder as it is: a link by where it leads, a file by its bytes.
std::map<std::string, std::string> entriesOf(const fs::path& folder) {
  // Keyed by name, so two snapshots compare equal whatever order the directory is listed in.
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    out[e.path().filename().string()] =
        e.is_symlink() ? "link to " + fs::read_symlink(e.path()).string() : fixture::readText(e.path());
  return out;
}

}  // namespace

// A folder that holds any of the game's files already (a league, a mistyped folder, a link
// another account planted in the name's place) is refused whole: nothing in it changes,
// nothing is written where a link leads.
TEST(Sample, AFolderHoldingAGameFileIsLeftAsItIs) {
  TempDir dir;
  const fs::path victim = dir.path() / "victim";
  writeText(victim, "kept");
  struct Case {
    const char* name;
    void (*plant)(const fs::path& folder, const fs::path& victim);
  } cases[] = {
      {"a league", [](const fs::path& f, const fs::path&) {
         std::string output;
         // A failed assertion leaves only this lambda; the loop below carries on with the case.
         ASSERT_EQ(runSample(f.string() + " --seed 7", &output), 0) << output;
       }},
      {"one file of it", [](const fs::path& f, const fs::path&) {
         fs::create_directories(f);
         writeText(f / "season.old", "mine");
       }},
      {"a link to a file", [](const fs::path& f, const fs::path& v) {
         fs::create_directories(f);
         fs::create_symlink(v, f / "teams.db");
       }},
      {"a dangling link", [](const fs::path& f, const fs::path& v) {
         fs::create_directories(f);
         // The target does not exist, so a write through the link would create it; the last check
         // of the loop looks for that file.
         fs::create_symlink(v.string() + "-missing", f / "key.db");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folderName = c.name;  // the command line is not quoted
    for (char& ch : folderName) ch = ch == ' ' ? '-' : ch;
    const fs::path folder = dir.path() / folderName;
    c.plant(folder, victim);
    const auto before = entriesOf(folder);
    std::string output;
    // A refusal ends with 1, apart from the 2 of a usage error.
    EXPECT_EQ(runSample(folder.string(), &output), 1);
    EXPECT_NE(output.find("already: a sample league goes into a new or empty folder; nothing written"),
              std::string::npos) << output;
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(fixture::readText(victim), "kept");
    EXPECT_FALSE(fs::exists(victim.string() + "-missing"));
  }
}
