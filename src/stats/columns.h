#pragma once
// The column tables: everything that differs between the three list kinds and everything
// about one column is data here, read by sorting, drawing, the editor and the bulk adjustment.
#include <cstdint>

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

extern LISTKIND SORTTABLE[3];

extern const char* const PLAYERSORTTEXTS[29];
extern const char* const GOALIESORTTEXTS[26];
extern const char* const TEAMSORTTEXTS[26];
extern const SORTCOLUMN SORTPLAYERS[29];
extern const SORTCOLUMN SORTPLAYERSPO[29];
extern const SORTCOLUMN SORTGOALIES[26];
extern const SORTCOLUMN SORTGOALIESPO[26];
extern const SORTCOLUMN SORTTEAMS[26];
extern const SORTCOLUMN SORTTEAMSPO[26];

// The number of rows of each kind's tables (29, 26, 26): COLUMNCOUNT of teams is 25.
int16_t COLUMNROWS(int16_t kind);
// Header abbreviation of a column (e.g. "GP", "+/-"), for tools that name columns.
const char* COLUMNHEADER(int16_t kind, int16_t column);

// Restores SORTTABLE's run-time fields (COLUMNS and the saved fields) to their start values.
void RESETSORTTABLE();
// Points every kind's COLUMNS at its play-off or regular table, by the Play-offs bit of FLAG.
void SELECTCOLUMNTABLES();
