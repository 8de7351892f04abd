/*
 * Builds small leagues as raw file images in byte vectors, which tests then install as the
 * program's global tables or write out as game files. Adding a player appends to several images at
 * once and links them by 16-bit offsets kept in his key record; the offset handed back is what
 * later calls use to reach his statistics. Old statistics and teams begin as copies of the current
 * ones, so the moment of the snapshot matters. Installing replaces global state, so changes made
 * to a league afterwards need another install. The remaining helpers prepare folders and capture
 * files, list output and tables as plain bytes for comparison.
 */
#include "support/league.h"


#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

#include "console/console.h"
#include "db/game_files.h"
#include "db/os_files.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"

namespace fixture {

namespace {
// Stores the low byte first, so 0x1234 becomes 34 12, and grows the image when the word lies past
// its end.
void put16(std::vector<uint8_t>& v, size_t at, uint16_t value) {
  if (v.size() < at + 2) v.resize(at + 2);
  v[at] = value & 0xFF;
  v[at + 1] = value >> 8;
}
uint16_t get16(const std::vector<uint8_t>& v, size_t at) {
  return static_cast<uint16_t>(v[at] | (v[at + 1] << 8));
}
// Pads with zeros up to width, wiping a longer earlier text. A text that fills the width gets no
// closing zero, and the image must already reach at + width.
void putText(std::vector<uint8_t>& v, size_t at, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) v[at + i] = i < text.size() ? text[i] : 0;
}
}  // namespace

League::League(int teamRecords) : teamRecords_(teamRecords) {
  teams.assign(static_cast<size_t>(teamRecords) * TEAMRECORDSIZE, 0);
  carteams.assign(static_cast<size_t>(teamRecords) * CARTEAMRECORDSIZE, 0);
  // Games are appended behind these two bytes, so the first one starts at offset 2.
  schedule.assign(2, 0);
  for (int t = 0; t < teamRecords; ++t) {
    size_t base = static_cast<size_t>(t) * TEAMRECORDSIZE;
    for (int j = 0; j < ROSTERSLOTS; ++j) {
      // A free slot is this word followed by two 0xFF bytes; player() looks for the mark and
      // clears both bytes to 0 when it fills a slot.
      put16(teams, base + ROSTERSLOT(j), EMPTYROSTERWORD);
      teams[base + ROSTERSLOT(j) + 2] = 0xFF;
      teams[base + ROSTERSLOT(j) + 3] = 0xFF;
    }
    for (int s = 0; s < LINESLOTS + SCRATCHSLOTS; ++s) teams[base + LINEBLOCK + s] = NOPLAYER;
    // Appended rather than "T" + to_string(t): GCC 12 warns falsely (-Wrestrict) on that.
    const std::string number = std::to_string(t);
    std::string code = "T";
    code += number;
    std::string name = "Team ";
    name += number;
    putText(teams, base + TEAMCODE, code, 5);
    putText(teams, base + LONGNAME, name, LONGNAMESIZE);
    putText(teams, base + SHORTNAME, code, SHORTNAMESIZE);
  }
}

// Needs a league of at least 26 records, since team() writes into records that must already exist.
League& League::fillerTeams(int from) {
  for (int i = from; i < 26; ++i) team(i, "X" + std::to_string(i), "Zeta " + std::to_string(i));
  return *this;
}

League& League::team(int index, const std::string& code, const std::string& longName,
                     const std::string& shortName) {
  size_t base = static_cast<size_t>(index) * TEAMRECORDSIZE;
  // Cutting to 4 characters in a field of 5 keeps a closing zero: "ABCDE" is stored as "ABCD".
  putText(teams, base + TEAMCODE, code.substr(0, 4), 5);
  putText(teams, base + LONGNAME, longName.substr(0, 20), LONGNAMESIZE);
  putText(teams, base + SHORTNAME, (shortName.empty() ? code : shortName).substr(0, 12),
          SHORTNAMESIZE);
  return *this;
}

uint16_t League::player(int team, int jersey, char position, const std::string& first,
                        const std::string& last, int rosterSlot) {
  // The new record starts where the image ends now, so this must be taken before the resize.
  // Offsets are 16 bits wide here and in the key record.
  const uint16_t k = static_cast<uint16_t>(key.size());
  key.resize(key.size() + KEYRECORDSIZE, 0);
  key[k + PLAYERTEAM] = static_cast<uint8_t>(team);
  key[k + JERSEYNUMBER] = static_cast<uint8_t>(jersey);
  key[k + POSITION] = static_cast<uint8_t>(position);
  putText(key, k + FIRSTNAME, first.substr(0, 15), NAMEFIELDSIZE);
  putText(key, k + LASTNAME, last.substr(0, 15), NAMEFIELDSIZE);
  const bool goalie = position == 'G';
  put16(key, k + ATTOFFSET, static_cast<uint16_t>(att_.size()));
  att_.resize(att_.size() + (goalie ? GOALIEATTBYTES : SKATERATTBYTES), 0);
  put16(key, k + SEASONOFFSET, static_cast<uint16_t>(season.size()));
  season.resize(season.size() + (goalie ? GOALIESEASONBYTES : SKATERSEASONBYTES), 0);
  // Old and current statistics share one offset per player, so both images must stay equally long.
  // A player added after the snapshot has all zeros in the old one.
  if (hasSeasonOld) seasonOld.resize(season.size(), 0);

  // The last two team records take no roster entry: with 28 records, only teams 0 to 25 do.
  if (rosterSlot != -1 && team >= 0 && team < teamRecords_ - 2) {
    size_t base = static_cast<size_t>(team) * TEAMRECORDSIZE;
    int slot = rosterSlot;
    if (slot == -2) {
      for (slot = 0; slot < ROSTERSLOTS; ++slot)
        if (teams[base + ROSTERSLOT(slot) + ROSTEREMPTYBYTE] == 0xFF) break;
      if (slot == ROSTERSLOTS) throw std::logic_error("roster full");
    }
    put16(teams, base + ROSTERSLOT(slot), k);
    teams[base + ROSTERSLOT(slot) + 2] = 0;
    teams[base + ROSTERSLOT(slot) + 3] = 0;
  }
  return k;
}

uint16_t League::attOffset(uint16_t k) const { return get16(key, k + ATTOFFSET); }
uint16_t League::seasonOffset(uint16_t k) const { return get16(key, k + SEASONOFFSET); }

League& League::stat(uint16_t k, int offset, int16_t value) {
  put16(season, seasonOffset(k) + offset, static_cast<uint16_t>(value));
  return *this;
}

// The first call copies the whole league as it stands, so current statistics set later do not
// reach the old image.
League& League::oldStat(uint16_t k, int offset, int16_t value) {
  if (!hasSeasonOld) snapshot();
  put16(seasonOld, seasonOffset(k) + offset, static_cast<uint16_t>(value));
  return *this;
}

League& League::att(uint16_t k, int offset, uint8_t value) {
  att_[attOffset(k) + offset] = value;
  return *this;
}

League& League::teamByte(int t, int offset, uint8_t value) {
  teams[static_cast<size_t>(t) * TEAMRECORDSIZE + offset] = value;
  return *this;
}

League& League::teamWord(int t, int offset, int16_t value) {
  put16(teams, static_cast<size_t>(t) * TEAMRECORDSIZE + offset, static_cast<uint16_t>(value));
  return *this;
}

League& League::oldTeamByte(int t, int offset, uint8_t value) {
  if (!hasTeamsOld) snapshot();
  teamsOld[static_cast<size_t>(t) * TEAMRECORDSIZE + offset] = value;
  return *this;
}

League& League::oldTeamWord(int t, int offset, int16_t value) {
  if (!hasTeamsOld) snapshot();
  put16(teamsOld, static_cast<size_t>(t) * TEAMRECORDSIZE + offset, static_cast<uint16_t>(value));
  return *this;
}

// An image that already exists is kept, so a second call does not refresh it.
League& League::snapshot() {
  if (!hasSeasonOld) seasonOld = season;
  if (!hasTeamsOld) teamsOld = teams;
  hasSeasonOld = hasTeamsOld = true;
  return *this;
}

League& League::game(int month, int day, int first, int second, int firstScore,
                     int secondScore) {
  schedule.insert(schedule.end(),
                  {static_cast<uint8_t>(month), static_cast<uint8_t>(day),
                   static_cast<uint8_t>(first), static_cast<uint8_t>(second),
                   static_cast<uint8_t>(firstScore), static_cast<uint8_t>(secondScore)});
  return *this;
}

// Month 255 marks the end record. Games are only ever appended, so call this after the last one.
League& League::scheduleEnd() { return game(255, 0, 0, 0, 255, 255); }

void League::installTables() const {
  RELEASETABLES();
  KEYTABLE = NEWTABLE(key);
  ATTTABLE = NEWTABLE(att_);
  SEASONTABLE = NEWTABLE(season);
  SCHEDULETABLE = NEWTABLE(schedule);
  TEAMTABLE = NEWTABLE(teams);
  CARTEAMTABLE = NEWTABLE(carteams);
  OLDSEASONTABLE = hasSeasonOld ? NEWTABLE(seasonOld) : nullptr;
  OLDTEAMTABLE = hasTeamsOld ? NEWTABLE(teamsOld) : nullptr;
  if (!KEYTABLE || !ATTTABLE || !SEASONTABLE || !SCHEDULETABLE || !TEAMTABLE || !CARTEAMTABLE)
    throw std::logic_error("fixture file too large");
  // Counted from the image itself, which a test may have resized. 28 records give MAXTEAMS 26.
  const int records = static_cast<int>(teams.size() / TEAMRECORDSIZE);
  YEAR = records == 28 ? 1993 : 1992;
  QRXTYPE = records == 28 ? 1 : 0;
  MAXTEAMS = static_cast<int16_t>(records - 2);
}

void League::writeTo(const std::filesystem::path& dir) const {
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + name);
  };
  write("key.db", key);
  write("att.db", att_);
  write("season.db", season);
  write("schedule.db", schedule);
  write("teams.db", teams);
  write("carteams.db", carteams);
  if (hasSeasonOld) write("season.old", seasonOld);
  if (hasTeamsOld) write("teams.old", teamsOld);
}

void validLines(League& league, int team) {
  // Lines name roster slots: goalies in slots 0 and 1, skaters cycling through slots 2 to 19.
  // No line has more than 5 positions, so consecutive skaters on one line are distinct.
  const size_t base = static_cast<size_t>(team) * TEAMRECORDSIZE + LINEBLOCK;
  static const int positions[13] = {3, 3, 3, 3, 2, 2, 2, 5, 5, 4, 4, 2, 2};
  int slot = 0, next = 0;
  for (int line = 0; line < 13; ++line)
    for (int p = 0; p < positions[line]; ++p)
      league.teams[base + slot++] =
          static_cast<uint8_t>(line == 11 ? p : 2 + (next++ % 18));
  for (int s = 0; s < SCRATCHSLOTS; ++s) league.teams[base + LINESLOTS + s] = NOPLAYER;
}

// A file that cannot be opened reads as empty, just like an empty one.
std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string printed(void (*draw)()) {
  TextCapture capture;
  if (!capture.stream()) throw std::runtime_error("no capture stream");
  PRINTTERI = capture.stream();
  draw();
  // Detached before the capture is finished and read back, so nothing prints to a finished stream.
  PRINTTERI = nullptr;
  std::string out;
  if (!capture.finish(&out)) throw std::runtime_error("capture failed");
  return out;
}

TempDir::TempDir() {
  // A new folder of a random name: create_directory fails on an existing one.
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    // Six characters, as mkdtemp makes them: some tests type the path into a 40-column field.
    std::snprintf(name, sizeof name, "rinktest-%06llx", static_cast<unsigned long long>(random() & 0xFFFFFF));
    const std::filesystem::path candidate = std::filesystem::temp_directory_path() / name;
    // Returns false when the folder already exists, and the next random name is tried.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

// The old folder is saved before the switch. The current folder belongs to the whole process;
// declare this after its TempDir, so that it is left before it is removed.
InDir::InDir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDir::~InDir() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}

std::vector<uint8_t> bytesOf(const uint8_t* table) {
  return std::vector<uint8_t>(table, table + TABLELENGTH(table));
}

SavedTables savedTables() {
  // Ties the array size in the header to the program's own count of saved files.
  static_assert(std::tuple_size_v<SavedTables> == SAVEDFILECOUNT);
  SavedTables t;
  // Copies the bytes through the current table pointers, so the result stays comparable after the
  // tables change or are released.
  for (int i = 0; i < SAVEDFILECOUNT; ++i) t[static_cast<size_t>(i)] = bytesOf(*SAVEDFILE(i).TABLE);
  return t;
}

}  // namespace fixture
