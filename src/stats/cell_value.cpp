#include "stats/cell_value.h"

#include <cstring>

#include "db/bytes.h"
#include "db/field_text.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/state.h"
#include "stats/value.h"

// Sums and differences of values wrap to 16 bits below, as the rows print them.

namespace {

CellValue number(int n, int decimals = 0) {
  CellValue v;
  v.number = n;
  v.decimals = decimals;
  return v;
}

const uint8_t* teamRecord(const uint8_t* table, unsigned index) {
  return table ? TEAMRECORD(table, index) : nullptr;
}

bool playoffs() { return (FLAG & FLAGPLAYOFFS) != 0; }

// A stored field appended to out: up to its first NUL, never past its width.
void appendField(std::string* out, const uint8_t* field, size_t width) {
  const char* text = reinterpret_cast<const char*>(field);
  out->append(text, strnlen(text, width));
}

// Decimals of the derived values that the rows print as scaled integers; the goalies'
// stored average (hundredths) and save percentage (thousandths) are recognised by their
// regular-season offsets, which the column keeps in both tables.
int decimalsOf(int16_t kind, int16_t column) {
  const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[column];
  switch (d.OFFSET) {
    case CALCSHOOTINGPCT:
    case CALCPENALTYKILLPCT:
    case CALCPOWERPLAYPCT:
    case CALCPIMAVERAGE:
      return 1;
    default:
      break;
  }
  if (kind == KINDGOALIES && d.SOURCE == SOURCESEASON) {
    if (d.OFFSET == GOALSAGAINSTAVERAGE) return 2;
    if (d.OFFSET == SAVEPERCENTAGE) return 3;
  }
  return 0;
}

// The hand columns ("shoots", "glove hand") are the attribute byte 0, shown as a letter.
bool isHand(const SORTCOLUMN& d) { return d.SOURCE == SOURCEATT && d.OFFSET == SHOOTS; }

CellValue playerValue(int16_t kind, int16_t column, const SORTCOLUMN& d, const LISTENTRY& e) {
  const uint8_t* key = KEYTABLE + e.RECORD;
  const uint16_t attOffset = GETU16(key, ATTOFFSET);
  const uint16_t seasonOffset = GETU16(key, SEASONOFFSET);
  const uint8_t* season = SEASONTABLE + seasonOffset;
  const uint8_t* oldSeason = OLDSEASONTABLE ? OLDSEASONTABLE + seasonOffset : nullptr;
  const int block = playoffs() ? (kind == KINDGOALIES ? GOALIEPLAYOFFS : SKATERPLAYOFFS) : 0;

  switch (d.SOURCE) {
    case SOURCEKEY:
      return number(key[static_cast<uint16_t>(d.OFFSET)]);
    case SOURCEATT:
      return number(RATING(static_cast<int16_t>(attOffset + d.OFFSET)));
    case SOURCESEASON:
      if (d.OFFSET == CALCSHOOTINGPCT)
        return number(COMPUTEDVALUE(CALCSHOOTINGPCT, season + block,
                                    oldSeason ? oldSeason + block : nullptr),
                      1);
      // The skater row adds goals and assists itself rather than showing the stored word.
      if (kind == KINDPLAYERS && SORTTABLE[kind].REGULARCOLUMNS[column].OFFSET == POINTS)
        return number(SKATERPOINTS(WORDI(season, oldSeason, static_cast<int16_t>(GOALS + block)),
                                   WORDI(season, oldSeason, static_cast<int16_t>(ASSISTS + block))));
      return number(WORDI(season, oldSeason, d.OFFSET), decimalsOf(kind, column));
    default:
      return number(0);
  }
}

CellValue teamValue(int16_t column, const SORTCOLUMN& d, const LISTENTRY& e) {
  const uint8_t* team = teamRecord(TEAMTABLE, e.RECORD);
  const uint8_t* old = teamRecord(OLDTEAMTABLE, e.RECORD);
  // Statistics of the shown block; ratings (not differenced) always as stored.
  const int block = playoffs() ? TEAMPLAYOFFS : 0;
  const uint8_t* b = team + block;
  const uint8_t* ob = old ? old + block : nullptr;
  const int decimals = decimalsOf(KINDTEAMS, column);

  // Team points add the wins and ties as the row shows them.
  if (d.OFFSET == CALCTEAMPOINTS)
    return number(TEAMPOINTS(BYTEI(b, ob, TEAMWINS), BYTEI(b, ob, TEAMTIES)));
  if (ISCOMPUTED(d.OFFSET)) return number(COMPUTEDVALUE(d.OFFSET, b, ob), decimals);
  const uint8_t* from = d.DIFFERENCED == 1 ? old : nullptr;
  if (d.VALUETYPE == TYPEWORD) return number(WORDI(team, from, d.OFFSET), decimals);
  return number(BYTEI(team, from, d.OFFSET), decimals);
}

}  // namespace

int COLUMNDECIMALS(int16_t kind, int16_t column) {
  if (column < 0 || column >= COLUMNROWS(kind)) return 0;
  return decimalsOf(kind, column);
}

bool COLUMNISTEXT(int16_t kind, int16_t column) {
  if (column < 0) return true;  // the extra columns are names and codes
  if (column >= COLUMNROWS(kind)) return false;
  const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[column];
  if (kind == KINDTEAMS) return d.VALUETYPE == TYPETEXT && !ISCOMPUTED(d.OFFSET);
  switch (d.SOURCE) {
    case SOURCEPLAYERTEAM:
    case SOURCENAME:
      return true;
    case SOURCEKEY:
      return d.OFFSET == POSITION;
    case SOURCEATT:
      return isHand(d);
    default:
      return false;
  }
}

void COLUMNTEXT(int16_t kind, int16_t column, const LISTENTRY& entry, std::string* out) {
  out->clear();
  const uint8_t* key = KEYTABLE + entry.RECORD;
  switch (column) {
    case FIRSTNAMECOLUMN: return appendField(out, key + FIRSTNAME, NAMEFIELDSIZE);
    case LASTNAMECOLUMN: return appendField(out, key + LASTNAME, NAMEFIELDSIZE);
    case TEAMCODECOLUMN: return appendField(out, TEAMRECORD(TEAMTABLE, entry.RECORD) + TEAMCODE, TEAMCODESIZE);
    default: break;
  }
  if (!COLUMNISTEXT(kind, column)) return;
  const SORTCOLUMN& d = SORTTABLE[kind].COLUMNS[column];
  // The team's one text column is its long name; cut as the import stores it.
  if (kind == KINDTEAMS) return appendField(out, TEAMRECORD(TEAMTABLE, entry.RECORD) + LONGNAME, TEAMNAMECHARACTERS);
  switch (d.SOURCE) {
    case SOURCEPLAYERTEAM:  // the player's team has one column, its code
      return appendField(out, TEAMRECORD(TEAMTABLE, key[PLAYERTEAM]) + TEAMCODE, TEAMCODESIZE);
    case SOURCENAME:  // "First Last", as PLAYERNAME joins them
      appendField(out, key + FIRSTNAME, NAMEFIELDSIZE);
      out->push_back(' ');
      return appendField(out, key + LASTNAME, NAMEFIELDSIZE);
    case SOURCEKEY:  // the position letter
      return appendField(out, key + POSITION, 1);
    case SOURCEATT:  // the hand, attribute byte 0
      out->push_back(ATTTABLE[GETU16(key, ATTOFFSET)] == 0 ? 'R' : 'L');
      return;
    default:
      return;
  }
}

CellValue COLUMNVALUE(int16_t kind, int16_t column, const LISTENTRY& entry) {
  if (COLUMNISTEXT(kind, column)) {
    CellValue v;
    v.isText = true;
    COLUMNTEXT(kind, column, entry, &v.text);
    return v;
  }
  const SORTCOLUMN& d = SORTTABLE[kind].COLUMNS[column];
  if (kind == KINDTEAMS) return teamValue(column, d, entry);
  return playerValue(kind, column, d, entry);
}

std::vector<int16_t> EXTRACOLUMNS(int16_t kind) {
  if (kind == KINDTEAMS) return {TEAMCODECOLUMN};
  return {FIRSTNAMECOLUMN, LASTNAMECOLUMN};
}

const char* EXTRACOLUMNNAME(int16_t column) {
  switch (column) {
    case FIRSTNAMECOLUMN: return "first_name";
    case LASTNAMECOLUMN: return "last_name";
    case TEAMCODECOLUMN: return "team";
    default: return "?";
  }
}
