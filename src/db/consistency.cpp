// The consistency pass: one sweep over the rosters, the team names and the key records.
#include "db/consistency.h"

#include <cstring>

#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"

namespace {

// Copies a text field: the source up to and including its first NUL, the rest of the
// destination NUL. A source without a NUL within the width is copied whole.
void copyNameField(uint8_t* to, const uint8_t* from, size_t width) {
  const void* nul = std::memchr(from, 0, width);
  const size_t used = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - from) : width;
  std::memmove(to, from, used);
  std::memset(to + used, 0, width - used);
}

void fixRostersAndNames() {
  const uint32_t keyLength = TABLELENGTH(KEYTABLE);
  const uint32_t carLength = TABLELENGTH(CARTEAMTABLE);
  for (int t = 0; t < MAXTEAMS; ++t) {
    const uint8_t* team = TEAMRECORD(TEAMTABLE, t);
    for (int j = 0; j < ROSTERSLOTS; ++j) {
      const int slot = ROSTERSLOT(j);
      if (team[slot + ROSTEREMPTYBYTE] == 0xFF) continue;
      // Only the offset of a whole key record names a player.
      const uint32_t k = GETU16(team, slot);
      if (k % KEYRECORDSIZE == 0 && k + KEYRECORDSIZE <= keyLength)
        KEYTABLE[k + PLAYERTEAM] = static_cast<uint8_t>(t);
    }
    // A short carteams.db has no companion record for this team: nothing to refresh.
    if (static_cast<uint32_t>(t + 1) * CARTEAMRECORDSIZE > carLength) continue;
    uint8_t* companion = CARTEAMTABLE + static_cast<size_t>(t) * CARTEAMRECORDSIZE;
    copyNameField(companion + LONGNAME, team + LONGNAME, LONGNAMESIZE);
    copyNameField(companion + SHORTNAME, team + SHORTNAME, SHORTNAMESIZE);
  }
}

// (100 GA + (GP + 1) / 2) / GP, 0 without games; 32-bit intermediates, cut to 16 bits.
int16_t goalsAgainstAverage(int16_t gamesPlayed, int16_t goalsAllowed) {
  if (gamesPlayed == 0) return 0;
  const int32_t gp = gamesPlayed, ga = goalsAllowed;
  return static_cast<int16_t>((100 * ga + (gp + 1) / 2) / gp);
}

void fixGoalieBlock(uint8_t* block) {
  PUTWORDI(block, GOALSAGAINSTAVERAGE,
           goalsAgainstAverage(GETI16(block, GAMESPLAYED), GETI16(block, GOALSALLOWED)));
  // 1000 - (1000 GA + (SA + 1) / 2) / SA, and 1000 without shots against.
  PUTWORDI(block, SAVEPERCENTAGE, PERCENT3(block, SHOTSAGAINST, GOALSALLOWED, 1));
}

void fixSkaterBlock(uint8_t* block) {
  PUTWORDI(block, POINTS,
           static_cast<int16_t>(GETI16(block, GOALS) + GETI16(block, ASSISTS)));
}

void fixSeasonValues() {
  // A trailing part of a record is not a record.
  const uint32_t records = TABLELENGTH(KEYTABLE) / KEYRECORDSIZE;
  for (uint32_t r = 0; r < records; ++r) {
    const uint8_t* key = KEYTABLE + r * KEYRECORDSIZE;
    // Offsets are untrusted; the guard behind every image keeps the record in memory.
    uint8_t* season = SEASONTABLE + GETU16(key, SEASONOFFSET);
    if (key[POSITION] == GOALIELETTER) {
      fixGoalieBlock(season);
      fixGoalieBlock(season + GOALIEPLAYOFFS);
    } else {
      fixSkaterBlock(season);
      fixSkaterBlock(season + SKATERPLAYOFFS);
    }
  }
}

}  // namespace

void FIXI() {
  if (!KEYTABLE || !SEASONTABLE || !TEAMTABLE || !CARTEAMTABLE) return;
  fixRostersAndNames();
  fixSeasonValues();
}
