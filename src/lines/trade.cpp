// Trading two players: their key.db offsets change places wherever they stand in the
// rosters; the line block names roster slots, so each takes over the other's places.
#include "lines/trade.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "db/bytes.h"
#include "db/consistency.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"

namespace {

void putRosterWord(uint8_t* team, int j, uint16_t player) {
  team[ROSTERSLOT(j)] = static_cast<uint8_t>(player & 0xFF);
  team[ROSTERSLOT(j) + 1] = static_cast<uint8_t>(player >> 8);
}

// "Bob Bear (BEA)": the team is the one the player stands for now.
std::string withTeam(uint16_t player) {
  return PLAYERNAME(player) + " (" + TEAMCODETEXT(KEYTABLE[player + PLAYERTEAM], TEAMCODECHARACTERS) + ")";
}

}  // namespace

bool TRADEPLAYER(uint16_t first, uint16_t second) {
  snprintf(VARAUS, sizeof VARAUS, "Trade %s for %s ?", withTeam(first).c_str(), withTeam(second).c_str());
  if (ASK(VARAUS) != 1) return false;

  for (int16_t t = 0; t < MAXTEAMS; ++t) {
    uint8_t* team = TEAMRECORD(TEAMTABLE, t);
    for (int j = 0; j < ROSTERSLOTS; ++j) {
      const uint16_t word = GETU16(team, ROSTERSLOT(j));
      if (word == first) {
        putRosterWord(team, j, second);
        MODIFIED = 1;
      } else if (word == second) {
        putRosterWord(team, j, first);
        MODIFIED = 1;
      }
    }
  }
  FIXI();
  return true;
}
