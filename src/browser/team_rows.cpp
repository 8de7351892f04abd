// One row of the list of teams: statistics pages 1 and 2 and the ratings page.
#include <cstdio>

#include "browser/event.h"
#include "browser/list_view.h"
#include "console/console.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// Penalty minutes per game of the shown block, as a change in Changes mode.
int16_t averagePenaltyMinutes(const uint8_t* team, const uint8_t* old) {
  int16_t average = PIMAVERAGE(GETI16(team, TEAMPENALTYMINUTES), team[TEAMGAMESPLAYED]);
  if (old && (FLAG & FLAGCHANGES))
    average = static_cast<int16_t>(
        average - PIMAVERAGE(GETI16(old, TEAMPENALTYMINUTES), old[TEAMGAMESPLAYED]));
  return average;
}

}  // namespace

void SHOWONETEAM() {
  const int n = PLAYERFIRSTLINE + PLAYERCURSORY;
  SETPOSITION(1, static_cast<int16_t>(SCREENYORIGIN + PLAYERCURSORY + 2));
  if (n < 0 || n >= PLAYERLISTLINES) {
    PPRINT(SPACE);
    return;
  }
  const LISTENTRY& entry = PLAYERITABLE[n];
  const unsigned index = entry.RECORD;
  const uint8_t* team = TEAMTABLE + static_cast<size_t>(TEAMRECORDSIZE) * index;
  const uint8_t* old =
      OLDTEAMTABLE ? OLDTEAMTABLE + static_cast<size_t>(TEAMRECORDSIZE) * index : nullptr;

  // The long name may lack its NUL: never more than its field.
  char prefix[48];
  std::snprintf(prefix, sizeof prefix, "%3d %.*s", entry.LINENUMBER, LONGNAMESIZE,
                reinterpret_cast<const char*>(team + LONGNAME));

  SETCOLOR(static_cast<int>(index) == TEAM ? 2 : 7, OLDBACK);

  char row[256];
  if (COLUMNCNT == 2) {
    std::snprintf(row, sizeof row, "%-31.31s %4d %4d %4d %4d %4d %4d %4d %4d %4d ", prefix,
                  team[PENALTYKILLRATING], team[POWERPLAYRATING], team[SHOOTINGRATING],
                  team[SKATINGRATING], team[PASSINGRATING], team[DEFENSERATING],
                  team[CHECKINGRATING], team[GOALTENDINGRATING], team[OVERALLRATING]);
  } else {
    if (FLAG & FLAGPLAYOFFS) {
      team += TEAMPLAYOFFS;
      if (old) old += TEAMPLAYOFFS;
    }
    if (COLUMNCNT == 1) {
      std::snprintf(row, sizeof row, "%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d ", prefix,
                    WORDI(team, old, SHORTHANDEDTIMES), WORDI(team, old, POWERPLAYGOALSALLOWED),
                    PERCENT(team, old, SHORTHANDEDTIMES, POWERPLAYGOALSALLOWED, 1),
                    WORDI(team, old, POWERPLAYADVANTAGES), WORDI(team, old, TEAMPOWERPLAYGOALS),
                    PERCENT(team, old, POWERPLAYADVANTAGES, TEAMPOWERPLAYGOALS, 0),
                    WORDI(team, old, TEAMPENALTYMINUTES), averagePenaltyMinutes(team, old));
    } else {
      const int wins = BYTEI(team, old, TEAMWINS), ties = BYTEI(team, old, TEAMTIES);
      const int16_t scored = WORDI(team, old, GOALSSCORED);
      const int16_t allowed = WORDI(team, old, TEAMGOALSALLOWED);
      std::snprintf(row, sizeof row, "%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d", prefix,
                    BYTEI(team, old, TEAMGAMESPLAYED), 2 * wins + ties, wins,
                    BYTEI(team, old, TEAMLOSSES), ties, scored, allowed,
                    static_cast<int16_t>(scored - allowed));
    }
  }
  PPRINT(row);
}
