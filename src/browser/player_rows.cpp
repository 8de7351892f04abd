// One row of the player or goalie list: statistics or ratings, by the player's position.
#include <cstring>
#include <string>

#include "browser/list_view.h"
#include "browser/player_rows.h"
#include "browser/row_format.h"
#include "console/console.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// The row formats.
constexpr ROWFORMAT SHORTPREFIX("%3d %-3.3s %c %2.2d");
// The name has no limit here; the statistics formats cut it. The part before it takes 13 columns
// with a two-digit jersey number, so 28 leaves a goalie's name 15 and 35 leaves a skater's 22.
constexpr ROWFORMAT LONGPREFIX("%3d %-3.3s %c %2.2d %s");
constexpr ROWFORMAT GOALIERATINGS("%-32.32s  %c  %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d ");
constexpr ROWFORMAT GOALIESTATISTICS("%-28.28s %3d %4d %4d %5d %3d %3d %2d %2d %2d %4d %5d");
// While the values fit, both ratings rows come to 77 columns: 16 + 5 + 14 * 4 here, 32 + 5 + 10 *
// 4 for goalies.
constexpr ROWFORMAT SKATERRATINGS("%-16.16s  %c  %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d ");
constexpr ROWFORMAT SKATERSTATISTICS("%-35.35s %3d %3d %3d %3d %3d %3d %3d %3d %3d %4d ");

// The rating of an attribute byte of the player's att.db record.
int rating(uint16_t attOffset, int field) {
  // The sum wraps at 16 bits and keeps its bits when made signed: 40000 + 3 is passed as -25533.
  return RATING(static_cast<int16_t>(static_cast<uint16_t>(attOffset + field)));
}

// Any nonzero first byte of the record counts as left-handed.
int handLetter(uint16_t attOffset) { return ATTTABLE[attOffset] == 0 ? 'R' : 'L'; }

}  // namespace

// Builds the row in two steps: the prefix first, then a full row that takes the prefix as its
// first %s. Position and page together pick one of four formats, whose conversions must match the
// arguments in number and order, since FORMATROW checks neither.
void SHOWONEPLAYER() {
  const LISTENTRY* shown = BEGINROW();
  if (!shown) return;
  const LISTENTRY& entry = *shown;
  const uint8_t* key = KEYTABLE + entry.RECORD;
  const std::string code = TEAMCODETEXT(key[PLAYERTEAM]);
  const bool goalie = key[POSITION] == GOALIELETTER;
  // A NUL position byte would end the row early and leave the old row's tail on screen.
  const int position = key[POSITION] ? key[POSITION] : ' ';

  const bool ratings = COLUMNCNT == 1;
  char prefix[64];
  if (ratings) {
    FORMATROW(prefix, sizeof prefix, SHORTPREFIX,
              {entry.LINENUMBER, code.c_str(), position, key[JERSEYNUMBER]});
  } else {
    // ROWARG keeps only a pointer; the temporary name lives until this call has copied it.
    FORMATROW(prefix, sizeof prefix, LONGPREFIX,
              {entry.LINENUMBER, code.c_str(), position, key[JERSEYNUMBER], PLAYERNAME(entry.RECORD).c_str()});
  }

  SETCOLOR(key[PLAYERTEAM] == TEAM && (FLAG & FLAGALL) ? 2 : 7, OLDBACK);

  const uint16_t a = GETU16(key, ATTOFFSET);
  uint16_t at = GETU16(key, SEASONOFFSET);
  // Playoff numbers sit at a different distance for goalies and skaters, so the position must be
  // known first.
  if (FLAG & FLAGPLAYOFFS) at = static_cast<uint16_t>(at + (goalie ? GOALIEPLAYOFFS : SKATERPLAYOFFS));
  const uint8_t* s = SEASONTABLE + at;
  // Both tables share one offset, so s and o address the same player's numbers.
  const uint8_t* o = OLDSEASONTABLE ? OLDSEASONTABLE + at : nullptr;

  char row[256];
  if (goalie && ratings) {
    FORMATROW(row, sizeof row, GOALIERATINGS,
              {prefix, handLetter(a), rating(a, GLOVELEFT), rating(a, GLOVERIGHT),
               rating(a, STICKLEFT), rating(a, STICKRIGHT), rating(a, PUCKCONTROL),
               rating(a, GOALIESPEED), rating(a, GOALIEAGILITY), rating(a, GOALIEWEIGHT),
               rating(a, GOALIEOFFENSIVEAWARENESS), rating(a, GOALIEDEFENSIVEAWARENESS)});
  } else if (goalie) {
    FORMATROW(row, sizeof row, GOALIESTATISTICS,
              {prefix, WORDI(s, o, GAMESPLAYED), WORDI(s, o, MINUTESPLAYED),
               WORDI(s, o, GOALSALLOWED), WORDI(s, o, GOALSAGAINSTAVERAGE), WORDI(s, o, WINS),
               WORDI(s, o, LOSSES), WORDI(s, o, TIES), WORDI(s, o, SHUTOUTS),
               WORDI(s, o, EMPTYNETS), WORDI(s, o, SHOTSAGAINST), WORDI(s, o, SAVEPERCENTAGE)});
  } else if (ratings) {
    FORMATROW(row, sizeof row, SKATERRATINGS,
              {prefix, handLetter(a), rating(a, SPEED), rating(a, AGILITY), rating(a, WEIGHT),
               rating(a, SHOTPOWER), rating(a, CHECKING), rating(a, STICKHANDLING),
               rating(a, ACCURACY), rating(a, PASSING), rating(a, OFFENSIVEAWARENESS),
               rating(a, DEFENSIVEAWARENESS), rating(a, AGGRESSIVENESS), rating(a, ENDURANCE),
               rating(a, SHOOTPASSBIAS), rating(a, FACEOFFS)});
  } else {
    // Points are worked out from these two values, not read from the record.
    const int16_t goals = WORDI(s, o, GOALS), assists = WORDI(s, o, ASSISTS);
    FORMATROW(row, sizeof row, SKATERSTATISTICS,
              {prefix, WORDI(s, o, GAMESPLAYED), goals, assists, SKATERPOINTS(goals, assists),
               WORDI(s, o, PENALTYMINUTES),
               WORDI(s, o, PLUSMINUS), WORDI(s, o, POWERPLAYGOALS),
               WORDI(s, o, SHORTHANDEDGOALS), WORDI(s, o, SHOTS),
               COMPUTEDVALUE(CALCSHOOTINGPCT, s, o)});
  }
  // Lands where BEGINROW put the cursor, in the colour set above.
  PPRINT(row);
}
