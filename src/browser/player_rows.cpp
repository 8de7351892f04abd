// One row of the player or goalie list: statistics or ratings, by the player's position.
#include <initializer_list>

#include "browser/event.h"
#include "browser/list_view.h"
#include "browser/row_text.h"
#include "console/console.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// The rating of an attribute byte of the player's att.db record.
int16_t rating(uint16_t attOffset, int field) {
  return RATING(static_cast<int16_t>(static_cast<uint16_t>(attOffset + field)));
}

char handLetter(uint16_t attOffset) { return ATTTABLE[attOffset] == 0 ? 'R' : 'L'; }

}  // namespace

void SHOWONEPLAYER() {
  const int n = PLAYERFIRSTLINE + PLAYERCURSORY;
  SETPOSITION(1, static_cast<int16_t>(SCREENYORIGIN + PLAYERCURSORY + 2));
  if (n < 0 || n >= PLAYERLISTLINES) {
    PPRINT(SPACE);
    return;
  }
  const LISTENTRY& entry = PLAYERITABLE[n];
  const uint8_t* key = KEYTABLE + entry.RECORD;
  const uint8_t* team = TEAMTABLE + static_cast<size_t>(TEAMRECORDSIZE) * key[PLAYERTEAM];
  const char* code = reinterpret_cast<const char*>(team + TEAMCODE);
  const bool goalie = key[POSITION] == GOALIELETTER;
  // A NUL position byte would end the row early and leave the old row's tail on screen.
  const char position = key[POSITION] ? static_cast<char>(key[POSITION]) : ' ';

  // The row begins with "%3d %-3.3s %c %2.2d", then on the statistics pages " %.16s %.16s"
  // with the names, which may lack their NUL: never more than their field.
  RowText row;
  row.number(entry.LINENUMBER, 3).ch(' ').text(code, 3, 3).ch(' ').ch(position).ch(' ');
  row.zeroFilled(key[JERSEYNUMBER], 2);
  if (COLUMNCNT != 1) {
    row.ch(' ').text(reinterpret_cast<const char*>(key + FIRSTNAME), NAMEFIELDSIZE);
    row.ch(' ').text(reinterpret_cast<const char*>(key + LASTNAME), NAMEFIELDSIZE);
  }

  SETCOLOR(key[PLAYERTEAM] == TEAM && (FLAG & FLAGALL) ? 2 : 7, OLDBACK);

  const uint16_t att = GETU16(key, ATTOFFSET);
  uint16_t at = GETU16(key, SEASONOFFSET);
  if (FLAG & FLAGPLAYOFFS) at = static_cast<uint16_t>(at + (goalie ? GOALIEPLAYOFFS : SKATERPLAYOFFS));
  const uint8_t* s = SEASONTABLE + at;
  const uint8_t* o = OLDSEASONTABLE ? OLDSEASONTABLE + at : nullptr;

  // That prefix cut or filled to its cells ("%-35.35s" and the like), then each value in
  // its cells (" %3d" and the like).
  auto values = [&row](int width, std::initializer_list<int> list) {
    for (int v : list) row.ch(' ').number(v, width);
  };
  if (goalie && COLUMNCNT == 1) {
    // "%-32.32s  %c  %3d ... %3d "
    row.fitTo(32).blanks(2).ch(handLetter(att)).blanks(1);
    values(3, {rating(att, GLOVELEFT), rating(att, GLOVERIGHT), rating(att, STICKLEFT),
               rating(att, STICKRIGHT), rating(att, PUCKCONTROL), rating(att, GOALIESPEED),
               rating(att, GOALIEAGILITY), rating(att, GOALIEWEIGHT),
               rating(att, GOALIEOFFENSIVEAWARENESS), rating(att, GOALIEDEFENSIVEAWARENESS)});
    row.ch(' ');
  } else if (goalie) {
    // "%-28.28s %3d %4d %4d %5d %3d %3d %2d %2d %2d %4d %5d"
    row.fitTo(28);
    values(3, {WORDI(s, o, GAMESPLAYED)});
    values(4, {WORDI(s, o, MINUTESPLAYED), WORDI(s, o, GOALSALLOWED)});
    values(5, {WORDI(s, o, GOALSAGAINSTAVERAGE)});
    values(3, {WORDI(s, o, WINS), WORDI(s, o, LOSSES)});
    values(2, {WORDI(s, o, TIES), WORDI(s, o, SHUTOUTS), WORDI(s, o, EMPTYNETS)});
    values(4, {WORDI(s, o, SHOTSAGAINST)});
    values(5, {WORDI(s, o, SAVEPERCENTAGE)});
  } else if (COLUMNCNT == 1) {
    // "%-16.16s  %c  %3d ... %3d "
    row.fitTo(16).blanks(2).ch(handLetter(att)).blanks(1);
    values(3, {rating(att, SPEED), rating(att, AGILITY), rating(att, WEIGHT),
               rating(att, SHOTPOWER), rating(att, CHECKING), rating(att, STICKHANDLING),
               rating(att, ACCURACY), rating(att, PASSING), rating(att, OFFENSIVEAWARENESS),
               rating(att, DEFENSIVEAWARENESS), rating(att, AGGRESSIVENESS),
               rating(att, ENDURANCE), rating(att, SHOOTPASSBIAS), rating(att, FACEOFFS)});
    row.ch(' ');
  } else {
    // "%-35.35s %3d %3d %3d %3d %3d %3d %3d %3d %3d %4d "
    const int16_t goals = WORDI(s, o, GOALS), assists = WORDI(s, o, ASSISTS);
    row.fitTo(35);
    values(3, {WORDI(s, o, GAMESPLAYED), goals, assists, static_cast<int16_t>(goals + assists),
               WORDI(s, o, PENALTYMINUTES), WORDI(s, o, PLUSMINUS), WORDI(s, o, POWERPLAYGOALS),
               WORDI(s, o, SHORTHANDEDGOALS), WORDI(s, o, SHOTS)});
    values(4, {PERCENT(s, o, SHOTS, GOALS, 0)});
    row.ch(' ');
  }
  PPRINT(row.str());
}
