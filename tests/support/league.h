#pragma once
// Small leagues built in memory for tests: a team here, a goalie there. A League holds
// the bytes of all eight game files; install() makes them the program's tables, and
// writeTo() writes them as files into a folder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fixture {

class League {
 public:
  // teamRecords is the number of records of teams.db (MAXTEAMS = teamRecords - 2).
  explicit League(int teamRecords = 28);

  int teamRecords() const { return teamRecords_; }
  // Names team i (code at most 4, long name at most 20, short name at most 12 characters).
  League& team(int index, const std::string& code, const std::string& longName,
               const std::string& shortName = "");
  // Names teams from..25 "X<i>", "Zeta <i>": the rest of a 26-team league, sorted after
  // the teams a test names itself.
  League& fillerTeams(int from);

  // Adds a player (position 'G' for a goalie) with the next key record, attribute and
  // statistics records. With rosterSlot -2 he goes into the first free roster slot of his
  // team (if the team is a listed one); -1 puts him on no roster; 0..27 that slot.
  // Returns his key.db offset.
  uint16_t player(int team, int jersey, char position, const std::string& first,
                  const std::string& last, int rosterSlot = -2);

  // Statistics word at a record offset (block-relative offset plus 18/22 for play-offs).
  League& stat(uint16_t key, int offset, int16_t value);
  League& oldStat(uint16_t key, int offset, int16_t value);  // season.old (made on demand)
  League& att(uint16_t key, int offset, uint8_t value);

  // Team record bytes and words (teams.db), and the snapshot's (teams.old, made on demand).
  League& teamByte(int team, int offset, uint8_t value);
  League& teamWord(int team, int offset, int16_t value);
  League& oldTeamByte(int team, int offset, uint8_t value);
  League& oldTeamWord(int team, int offset, int16_t value);
  // Makes both snapshot files exist (copies of the current statistics at this moment).
  League& snapshot();

  // Schedule: games in file order; end() appends the end record.
  League& game(int month, int day, int first, int second, int firstScore = 255,
               int secondScore = 255);
  League& scheduleEnd();

  // Raw file images, free to modify before install() or writeTo().
  std::vector<uint8_t> key, att_, season, schedule, teams, carteams, seasonOld, teamsOld;
  bool hasSeasonOld = false, hasTeamsOld = false;

  uint16_t attOffset(uint16_t key) const;
  uint16_t seasonOffset(uint16_t key) const;

  // Makes these bytes the program's tables (releasing all earlier ones) and sets MAXTEAMS,
  // YEAR and QRXTYPE, as start-up does before the consistency pass.
  void installTables() const;
  // installTables, then the consistency pass and the start-up state of the lists, exactly
  // as start-up does (defined apart, in prepared_league.cpp, above the game database).
  void install() const;
  // Writes the eight files (the old ones only when present) into dir, creating it.
  void writeTo(const std::filesystem::path& dir) const;

 private:
  int teamRecords_;
};

// Fills a team's line block with a valid line-up of its first 20 or 24 roster slots
// (2 goalies in slots 0 and 1): every position filled, no one twice on a line, no scratch.
void validLines(League& league, int team);

// Reads a whole file (tests of saving and list output).
std::vector<uint8_t> readFile(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);

// What draw writes to the list output (PRINTTERI), byte for byte.
std::string printed(void (*draw)());

// A fresh empty folder under the system temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the test body with the current folder switched to dir.
class InDir {
 public:
  explicit InDir(const std::filesystem::path& dir);
  ~InDir();

 private:
  std::filesystem::path old_;
};

// The bytes of a table image, as long as its file.
std::vector<uint8_t> bytesOf(const uint8_t* table);
// The bytes of the five tables a save writes, in the game files' order of writing.
using SavedTables = std::array<std::vector<uint8_t>, 5>;
SavedTables savedTables();

}  // namespace fixture
