/*
 * Builds the constant column data of the three list kinds and ties it together in SORTTABLE,
 * through which a kind number leads to its texts, header lines and column table. SORTTABLE is
 * run-time state shared with the rest of the program: readers go through COLUMNS, which points at
 * either the regular or the play-off table. SELECTCOLUMNTABLES sets that pointer from FLAG and has
 * to run again when the play-offs bit changes. RESETSORTTABLE returns to the regular tables
 * without looking at FLAG, so during play-offs it needs SELECTCOLUMNTABLES after it.
 */
#include "stats/columns.h"

#include "stats/state.h"

// The regular and the play-off table, the texts and the abbreviations of a kind are all
// generated from its column list, so the two tables keep the same rows in the same order.
#define REGULAR_ROW(id, text, header, source, offset, playoff, type, diff, min, max, first, last, page) \
  {source, offset, type, diff, min, max, first, last, page},
// Differs from REGULAR_ROW only in the OFFSET field, which takes the playoff argument: a column
// can read another place in the play-offs while its type, limits and screen position stay the
// same.
#define PLAYOFF_ROW(id, text, header, source, offset, playoff, type, diff, min, max, first, last, page) \
  {source, playoff, type, diff, min, max, first, last, page},
#define TEXT_ROW(id, text, ...) text,
#define HEADER_ROW(id, text, header, ...) header,

const SORTCOLUMN SORTPLAYERS[PLAYERCOLUMNROWS] = {PLAYER_COLUMNS(REGULAR_ROW)};
const SORTCOLUMN SORTPLAYERSPO[PLAYERCOLUMNROWS] = {PLAYER_COLUMNS(PLAYOFF_ROW)};
const SORTCOLUMN SORTGOALIES[GOALIECOLUMNROWS] = {GOALIE_COLUMNS(REGULAR_ROW)};
const SORTCOLUMN SORTGOALIESPO[GOALIECOLUMNROWS] = {GOALIE_COLUMNS(PLAYOFF_ROW)};
const SORTCOLUMN SORTTEAMS[TEAMCOLUMNROWS] = {TEAM_COLUMNS(REGULAR_ROW)};
const SORTCOLUMN SORTTEAMSPO[TEAMCOLUMNROWS] = {TEAM_COLUMNS(PLAYOFF_ROW)};

const char* const PLAYERSORTTEXTS[PLAYERCOLUMNROWS] = {PLAYER_COLUMNS(TEXT_ROW)};
const char* const GOALIESORTTEXTS[GOALIECOLUMNROWS] = {GOALIE_COLUMNS(TEXT_ROW)};
const char* const TEAMSORTTEXTS[TEAMCOLUMNROWS] = {TEAM_COLUMNS(TEXT_ROW)};

namespace {
const char* const PLAYERHEADERS[PLAYERCOLUMNROWS] = {PLAYER_COLUMNS(HEADER_ROW)};
const char* const GOALIEHEADERS[GOALIECOLUMNROWS] = {GOALIE_COLUMNS(HEADER_ROW)};
const char* const TEAMHEADERS[TEAMCOLUMNROWS] = {TEAM_COLUMNS(HEADER_ROW)};

// The header lines of the pages: every value of a row stands under its abbreviation.
const char HEADERP0[] = "Cnt T   P No Name                    GP   G   A  PT PIM +/- PPG SHG SHT  PCT ";
const char HEADERP1[] = "Cnt T   P No     SHT SPD AGI WGT POW CHK STH ACC PAS OFF DEF AGG END BIA FAC ";
const char HEADERG0[] = "Cnt T   P No Name             GP  MIN   GA   GAA   W   L  T SO EN   SA   PCT ";
const char HEADERG1[] = "Cnt T   P No                     HND GLE GRI SLE SRI PCK SPD AGI WGT OFF DEF ";
const char HEADERT0[] = "Cnt Name                               GP   PT    W    L    T   GF   GA   GD ";
const char HEADERT1[] = "Cnt Name                              TSH PPGA  PCT  ADV  PPG  PCT  PIM  AVG ";
const char HEADERT2[] = "Cnt Name                          PK   PP  SHT  SKT PASS  DEF  CHK GOAL  ALL ";
// Each line is 77 characters plus the terminating zero, so a lost or added blank stops the build
// instead of shifting abbreviations away from their values.
static_assert(sizeof HEADERP0 == 78 && sizeof HEADERP1 == 78 && sizeof HEADERG0 == 78 &&
              sizeof HEADERG1 == 78 && sizeof HEADERT0 == 78 && sizeof HEADERT1 == 78 &&
              sizeof HEADERT2 == 78);

// The start-up sort column (the name) and column cursor (the position; the name for teams).
constexpr int16_t STARTSORTTYPE[3] = {PLAYERCOLNAME, GOALIECOLNAME, TEAMCOLNAME};
constexpr int16_t STARTCURSORX[3] = {PLAYERCOLPOSITION, GOALIECOLPOSITION, TEAMCOLNAME};
}  // namespace

// Indexed by KINDPLAYERS, KINDGOALIES and KINDTEAMS (0, 1, 2), so the order of the entries must
// follow those constants, as must the two start arrays above.
LISTKIND SORTTABLE[3] = {
    {.TEXTS = PLAYERSORTTEXTS,
     .COLUMNS = SORTPLAYERS,
     .REGULARCOLUMNS = SORTPLAYERS,
     .PLAYOFFCOLUMNS = SORTPLAYERSPO,
     .HEADERS = {HEADERP0, HEADERP1, nullptr},
     .COUNTFORMAT = "%d players ",
     .COLUMNCOUNT = PLAYERCOLUMNCOUNT,
     .PAGECOUNT = 2,
     .SAVEDPAGE = 0,
     .SAVEDSORTTYPE = STARTSORTTYPE[KINDPLAYERS],
     .SAVEDCURSORX = STARTCURSORX[KINDPLAYERS],
     .CHANGESALLOWED = {1, 0, 0},
     .PAGETITLES = {"Statistics ", "Ratings ", nullptr}},
    {.TEXTS = GOALIESORTTEXTS,
     .COLUMNS = SORTGOALIES,
     .REGULARCOLUMNS = SORTGOALIES,
     .PLAYOFFCOLUMNS = SORTGOALIESPO,
     .HEADERS = {HEADERG0, HEADERG1, nullptr},
     .COUNTFORMAT = "%d goalies ",
     .COLUMNCOUNT = GOALIECOLUMNCOUNT,
     .PAGECOUNT = 2,
     .SAVEDPAGE = 0,
     .SAVEDSORTTYPE = STARTSORTTYPE[KINDGOALIES],
     .SAVEDCURSORX = STARTCURSORX[KINDGOALIES],
     .CHANGESALLOWED = {1, 1, 0},
     .PAGETITLES = {"Statistics ", "Ratings ", nullptr}},
    {.TEXTS = TEAMSORTTEXTS,
     .COLUMNS = SORTTEAMS,
     .REGULARCOLUMNS = SORTTEAMS,
     .PLAYOFFCOLUMNS = SORTTEAMSPO,
     .HEADERS = {HEADERT0, HEADERT1, HEADERT2},
     .COUNTFORMAT = "%d teams ",
     .COLUMNCOUNT = TEAMCOLUMNCOUNT,
     .PAGECOUNT = 3,
     .SAVEDPAGE = 0,
     .SAVEDSORTTYPE = STARTSORTTYPE[KINDTEAMS],
     .SAVEDCURSORX = STARTCURSORX[KINDTEAMS],
     .CHANGESALLOWED = {1, 1, 0},
     .PAGETITLES = {"Statistics (Page 1) ", "Statistics (Page 2) ", "Ratings "}},
};

int16_t COLUMNROWS(int16_t kind) {
  switch (kind) {
    case KINDPLAYERS: return PLAYERCOLUMNROWS;
    case KINDGOALIES: return GOALIECOLUMNROWS;
    case KINDTEAMS: return TEAMCOLUMNROWS;
    default: return 0;
  }
}
const char* COLUMNHEADER(int16_t kind, int16_t column) {
  // COLUMNROWS gives 0 for an unknown kind, so any column fails this test and the default below is
  // reached for teams only: kind 7, column 0 gives "" because 0 >= 0.
  if (column < 0 || column >= COLUMNROWS(kind)) return "";
  switch (kind) {
    case KINDPLAYERS: return PLAYERHEADERS[column];
    case KINDGOALIES: return GOALIEHEADERS[column];
    default: return TEAMHEADERS[column];
  }
}

void RESETSORTTABLE() {
  for (int k = 0; k < 3; ++k) {
    SORTTABLE[k].COLUMNS = SORTTABLE[k].REGULARCOLUMNS;
    SORTTABLE[k].SAVEDPAGE = 0;
    // The initialisers of SORTTABLE take the same start arrays, so a reset and a fresh start
    // agree.
    SORTTABLE[k].SAVEDSORTTYPE = STARTSORTTYPE[k];
    SORTTABLE[k].SAVEDCURSORX = STARTCURSORX[k];
  }
}

void SELECTCOLUMNTABLES() {
  const bool playoffs = (FLAG & FLAGPLAYOFFS) != 0;
  // Only the pointer moves; a saved sort column or cursor stays valid because it is a row index
  // and both tables share their row order. The list filter compares this pointer with the one it
  // last saw to decide whether its readers must be resolved again.
  for (auto& kind : SORTTABLE) kind.COLUMNS = playoffs ? kind.PLAYOFFCOLUMNS : kind.REGULARCOLUMNS;
}
