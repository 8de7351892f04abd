// One row of the list of teams: statistics pages 1 and 2 and the ratings page.
#include <cstring>

#include "browser/event.h"
#include "browser/list_view.h"
#include "browser/row_format.h"
#include "console/console.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// The row formats.
constexpr ROWFORMAT TEAMPREFIX("%3d %s");
constexpr ROWFORMAT TEAMRATINGS("%-31.31s %4d %4d %4d %4d %4d %4d %4d %4d %4d ");
constexpr ROWFORMAT TEAMSTATISTICS2("%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d ");
constexpr ROWFORMAT TEAMSTATISTICS1("%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d");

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
  const LISTENTRY* shown = BEGINROW();
  if (!shown) return;
  const LISTENTRY& entry = *shown;
  const unsigned index = entry.RECORD;
  const uint8_t* team = TEAMTABLE + static_cast<size_t>(TEAMRECORDSIZE) * index;
  const uint8_t* old =
      OLDTEAMTABLE ? OLDTEAMTABLE + static_cast<size_t>(TEAMRECORDSIZE) * index : nullptr;

  // The long name may lack its NUL: never more than its field.
  char name[LONGNAMESIZE + 1] = {};
  std::memcpy(name, team + LONGNAME, LONGNAMESIZE);
  char prefix[32];
  FORMATROW(prefix, sizeof prefix, TEAMPREFIX, {entry.LINENUMBER, name});

  SETCOLOR(static_cast<int>(index) == TEAM ? 2 : 7, OLDBACK);

  char row[256];
  if (COLUMNCNT == 2) {
    FORMATROW(row, sizeof row, TEAMRATINGS,
              {prefix, team[PENALTYKILLRATING], team[POWERPLAYRATING], team[SHOOTINGRATING],
               team[SKATINGRATING], team[PASSINGRATING], team[DEFENSERATING],
               team[CHECKINGRATING], team[GOALTENDINGRATING], team[OVERALLRATING]});
  } else {
    if (FLAG & FLAGPLAYOFFS) {
      team += TEAMPLAYOFFS;
      if (old) old += TEAMPLAYOFFS;
    }
    if (COLUMNCNT == 1) {
      FORMATROW(row, sizeof row, TEAMSTATISTICS2,
                {prefix, WORDI(team, old, SHORTHANDEDTIMES),
                 WORDI(team, old, POWERPLAYGOALSALLOWED),
                 PERCENT(team, old, SHORTHANDEDTIMES, POWERPLAYGOALSALLOWED, 1),
                 WORDI(team, old, POWERPLAYADVANTAGES), WORDI(team, old, TEAMPOWERPLAYGOALS),
                 PERCENT(team, old, POWERPLAYADVANTAGES, TEAMPOWERPLAYGOALS, 0),
                 WORDI(team, old, TEAMPENALTYMINUTES), averagePenaltyMinutes(team, old)});
    } else {
      const int wins = BYTEI(team, old, TEAMWINS), ties = BYTEI(team, old, TEAMTIES);
      const int16_t scored = WORDI(team, old, GOALSSCORED);
      const int16_t allowed = WORDI(team, old, TEAMGOALSALLOWED);
      FORMATROW(row, sizeof row, TEAMSTATISTICS1,
                {prefix, BYTEI(team, old, TEAMGAMESPLAYED), 2 * wins + ties, wins,
                 BYTEI(team, old, TEAMLOSSES), ties, scored, allowed,
                 static_cast<int16_t>(scored - allowed)});
    }
  }
  PPRINT(row);
}
