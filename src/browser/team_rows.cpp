// One row of the list of teams: statistics pages 1 and 2 and the ratings page.
#include <cstring>
#include <string>

#include "browser/list_view.h"
#include "browser/row_format.h"
#include "browser/team_rows.h"
#include "console/console.h"
#include "db/names.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// The row formats.
constexpr ROWFORMAT TEAMPREFIX("%3d %s");
// Each number takes five columns. The ratings have nine and the statistics eight, so the name part
// is 31 wide here and 36 below, and the last number ends at column 76 in all three.
constexpr ROWFORMAT TEAMRATINGS("%-31.31s %4d %4d %4d %4d %4d %4d %4d %4d %4d ");
constexpr ROWFORMAT TEAMSTATISTICS2("%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d ");
constexpr ROWFORMAT TEAMSTATISTICS1("%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d");

}  // namespace

// Formats the row of the entry BEGINROW gives and hands it to PPRINT, or writes nothing when there
// is none. COLUMNCNT 2 chooses the ratings, 1 the second statistics page and any other value the
// first. The order of each argument list must match the columns of its format.
void SHOWONETEAM() {
  const LISTENTRY* shown = BEGINROW();
  if (!shown) return;
  const LISTENTRY& entry = *shown;
  const unsigned index = entry.RECORD;
  const uint8_t* team = TEAMRECORD(TEAMTABLE, index);
  // Stays null without an old table, and the value helpers are given that null.
  const uint8_t* old =
      OLDTEAMTABLE ? TEAMRECORD(OLDTEAMTABLE, index) : nullptr;

  char prefix[32];
  FORMATROW(prefix, sizeof prefix, TEAMPREFIX, {entry.LINENUMBER, TEAMNAME(index).c_str()});

  // The row of TEAM stands out in colour 2; passing OLDBACK keeps the background already set.
  SETCOLOR(static_cast<int>(index) == TEAM ? 2 : 7, OLDBACK);

  char row[256];
  if (COLUMNCNT == 2) {
    FORMATROW(row, sizeof row, TEAMRATINGS,
              {prefix, team[PENALTYKILLRATING], team[POWERPLAYRATING], team[SHOOTINGRATING],
               team[SKATINGRATING], team[PASSINGRATING], team[DEFENSERATING],
               team[CHECKINGRATING], team[GOALTENDINGRATING], team[OVERALLRATING]});
  } else {
    // Both pointers move by the same offset, so that a field is still paired with its own old
    // value. The ratings above are read from the unshifted record.
    if (FLAG & FLAGPLAYOFFS) {
      team += TEAMPLAYOFFS;
      if (old) old += TEAMPLAYOFFS;
    }
    if (COLUMNCNT == 1) {
      FORMATROW(row, sizeof row, TEAMSTATISTICS2,
                {prefix, WORDI(team, old, SHORTHANDEDTIMES),
                 WORDI(team, old, POWERPLAYGOALSALLOWED),
                 COMPUTEDVALUE(CALCPENALTYKILLPCT, team, old),
                 WORDI(team, old, POWERPLAYADVANTAGES), WORDI(team, old, TEAMPOWERPLAYGOALS),
                 COMPUTEDVALUE(CALCPOWERPLAYPCT, team, old),
                 WORDI(team, old, TEAMPENALTYMINUTES), COMPUTEDVALUE(CALCPIMAVERAGE, team, old)});
    } else {
      // The points add the wins and ties as the row shows them (in Changes mode their signed
      // changes), as the sort and the export do.
      const int wins = BYTEI(team, old, TEAMWINS), ties = BYTEI(team, old, TEAMTIES);
      FORMATROW(row, sizeof row, TEAMSTATISTICS1,
                {prefix, BYTEI(team, old, TEAMGAMESPLAYED), TEAMPOINTS(wins, ties), wins,
                 BYTEI(team, old, TEAMLOSSES), ties, WORDI(team, old, GOALSSCORED),
                 WORDI(team, old, TEAMGOALSALLOWED),
                 COMPUTEDVALUE(CALCGOALDIFFERENCE, team, old)});
    }
  }
  PPRINT(row);
}
