#pragma once
// The column tables: everything that differs between the three list kinds and everything
// about one column is data here, read by sorting, drawing, the editor and the bulk adjustment.
#include <cstdint>

#include "stats/column_list.h"

// Column descriptor: nine signed words.
struct SORTCOLUMN {
  int16_t SOURCE;
  int16_t OFFSET;
  int16_t VALUETYPE;
  int16_t DIFFERENCED;
  int16_t MINIMUM;
  int16_t MAXIMUM;
  int16_t FIRSTX;
  int16_t LASTX;
  int16_t PAGE;
};

// SOURCE values.
constexpr int16_t SOURCEKEY = 1;
constexpr int16_t SOURCEATT = 2;
constexpr int16_t SOURCESEASON = 3;
constexpr int16_t SOURCEPLAYERTEAM = 4;
constexpr int16_t SOURCETEAM = 5;
constexpr int16_t SOURCENAME = 9;

// VALUETYPE values.
constexpr int16_t TYPEBYTE = 0;
constexpr int16_t TYPEWORD = 1;
constexpr int16_t TYPETEXT = 9;

// OFFSET values that name a computed statistic.
constexpr int16_t CALCSHOOTINGPCT = 100;
constexpr int16_t CALCTEAMPOINTS = 101;
constexpr int16_t CALCPENALTYKILLPCT = 102;
constexpr int16_t CALCPOWERPLAYPCT = 103;
constexpr int16_t CALCPIMAVERAGE = 104;
constexpr int16_t CALCGOALDIFFERENCE = 105;

// Limits with a meaning of their own.
constexpr int16_t RATINGMINIMUM = 25;
constexpr int16_t RATINGMAXIMUM = 995;
constexpr int16_t PROMPTLIMIT = 9;  // MINIMUM = MAXIMUM = 9: a text or letter prompt

struct LISTKIND {
  const char* const* TEXTS;
  const SORTCOLUMN* COLUMNS;
  const SORTCOLUMN* REGULARCOLUMNS;
  const SORTCOLUMN* PLAYOFFCOLUMNS;
  const char* HEADERS[3];
  const char* COUNTFORMAT;
  int16_t COLUMNCOUNT;
  int16_t PAGECOUNT;
  int16_t SAVEDPAGE;
  int16_t SAVEDSORTTYPE;
  int16_t SAVEDCURSORX;
  int16_t CHANGESALLOWED[3];
  const char* PAGETITLES[3];
};

constexpr int16_t KINDPLAYERS = 0;
constexpr int16_t KINDGOALIES = 1;
constexpr int16_t KINDTEAMS = 2;

// The three list kinds (players, goalies, teams) with their column tables; the saved page,
// sort column and cursor are written by the list keys and reset by PREPARELISTS.
extern LISTKIND SORTTABLE[3];

// Constant tables of the columns, one entry per column of a kind, regular season or play-offs.
extern const char* const PLAYERSORTTEXTS[PLAYERCOLUMNROWS];  // skaters' column names for row 2
extern const char* const GOALIESORTTEXTS[GOALIECOLUMNROWS];  // goalies' column names for row 2
extern const char* const TEAMSORTTEXTS[TEAMCOLUMNROWS];      // teams' column names for row 2
extern const SORTCOLUMN SORTPLAYERS[PLAYERCOLUMNROWS];    // skaters' columns, regular season
extern const SORTCOLUMN SORTPLAYERSPO[PLAYERCOLUMNROWS];  // skaters' columns, play-offs
extern const SORTCOLUMN SORTGOALIES[GOALIECOLUMNROWS];    // goalies' columns, regular season
extern const SORTCOLUMN SORTGOALIESPO[GOALIECOLUMNROWS];  // goalies' columns, play-offs
extern const SORTCOLUMN SORTTEAMS[TEAMCOLUMNROWS];        // teams' columns, regular season
extern const SORTCOLUMN SORTTEAMSPO[TEAMCOLUMNROWS];      // teams' columns, play-offs

// The columns that the sort-column and column-cursor keys cycle through: every column but
// the teams' last, "over all", which the ratings page shows but which is never chosen.
constexpr int16_t PLAYERCOLUMNCOUNT = PLAYERCOLUMNROWS;
constexpr int16_t GOALIECOLUMNCOUNT = GOALIECOLUMNROWS;
constexpr int16_t TEAMCOLUMNCOUNT = TEAMCOLOVERALL;
static_assert(TEAMCOLOVERALL == TEAMCOLUMNROWS - 1);

// The number of rows of each kind's tables; 0 for no kind.
int16_t COLUMNROWS(int16_t kind);
// Header abbreviation of a column (e.g. "GP", "+/-"), for tools that name columns.
const char* COLUMNHEADER(int16_t kind, int16_t column);

// Restores SORTTABLE's run-time fields (COLUMNS and the saved fields) to their start values.
void RESETSORTTABLE();
// Points every kind's COLUMNS at its play-off or regular table, by the Play-offs bit of FLAG.
void SELECTCOLUMNTABLES();
