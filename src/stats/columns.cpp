#include "stats/columns.h"

#include "db/player_layout.h"
#include "db/team_layout.h"
#include "stats/state.h"

// One line per column: text, header abbreviation, source, offset, play-off offset, type,
// differenced, editor minimum and maximum, first and last cell, page. The regular and the
// play-off table, the texts and the abbreviations are all generated from these lines, so
// the two tables of a kind keep the same rows in the same order.

constexpr int16_t SP = SKATERPLAYOFFS;
constexpr int16_t GPO = GOALIEPLAYOFFS;
constexpr int16_t TPO = TEAMPLAYOFFS;

// clang-format off
#define PLAYER_COLUMNS(X) \
  X("team",                "T",    SOURCEPLAYERTEAM, TEAMCODE,         TEAMCODE,              TYPETEXT, 0, 0,    0,   4,  6, 0) \
  X("position",            "P",    SOURCEKEY,    POSITION,             POSITION,              TYPEBYTE, 0, 9,    9,   8,  8, 0) \
  X("jersey number",       "No",   SOURCEKEY,    JERSEYNUMBER,         JERSEYNUMBER,          TYPEBYTE, 0, 0,  255,  10, 11, 0) \
  X("name",                "Name", SOURCENAME,   9,                    9,                     TYPETEXT, 9, 9,    9,  12, 29, 0) \
  X("games played",        "GP",   SOURCESEASON, GAMESPLAYED,          GAMESPLAYED + SP,      TYPEWORD, 1, 0,  999,  36, 38, 0) \
  X("goals",               "G",    SOURCESEASON, GOALS,                GOALS + SP,            TYPEWORD, 1, 0,  999,  40, 42, 0) \
  X("assists",             "A",    SOURCESEASON, ASSISTS,              ASSISTS + SP,          TYPEWORD, 1, 0,  999,  44, 46, 0) \
  X("points",              "PT",   SOURCESEASON, POINTS,               POINTS + SP,           TYPEWORD, 1, 0,    0,   0,  0, 0) \
  X("penalty minutes",     "PIM",  SOURCESEASON, PENALTYMINUTES,       PENALTYMINUTES + SP,   TYPEWORD, 1, 0,  999,  52, 54, 0) \
  X("plus/minus",          "+/-",  SOURCESEASON, PLUSMINUS,            PLUSMINUS + SP,        TYPEWORD, 1, -999, 999, 56, 58, 0) \
  X("power play goals",    "PPG",  SOURCESEASON, POWERPLAYGOALS,       POWERPLAYGOALS + SP,   TYPEWORD, 1, 0,  999,  60, 62, 0) \
  X("short-handed goals",  "SHG",  SOURCESEASON, SHORTHANDEDGOALS,     SHORTHANDEDGOALS + SP, TYPEWORD, 1, 0,  999,  64, 66, 0) \
  X("shots",               "SHT",  SOURCESEASON, SHOTS,                SHOTS + SP,            TYPEWORD, 1, 0, 9999,  68, 70, 0) \
  X("shooting percentage", "PCT",  SOURCESEASON, CALCSHOOTINGPCT,      CALCSHOOTINGPCT,       TYPEBYTE, 1, 0,    0,   0,  0, 0) \
  X("shoots",              "SHT",  SOURCEATT,    SHOOTS,               SHOOTS,                TYPEBYTE, 0, 25, 995,  18, 18, 1) \
  X("speed",               "SPD",  SOURCEATT,    SPEED,                SPEED,                 TYPEBYTE, 0, 25, 995,  21, 23, 1) \
  X("agility",             "AGI",  SOURCEATT,    AGILITY,              AGILITY,               TYPEBYTE, 0, 25, 995,  25, 27, 1) \
  X("weight",              "WGT",  SOURCEATT,    WEIGHT,               WEIGHT,                TYPEBYTE, 0, 25, 995,  29, 31, 1) \
  X("shot power",          "POW",  SOURCEATT,    SHOTPOWER,            SHOTPOWER,             TYPEBYTE, 0, 25, 995,  33, 35, 1) \
  X("checking",            "CHK",  SOURCEATT,    CHECKING,             CHECKING,              TYPEBYTE, 0, 25, 995,  37, 39, 1) \
  X("stick handling",      "STH",  SOURCEATT,    STICKHANDLING,        STICKHANDLING,         TYPEBYTE, 0, 25, 995,  41, 43, 1) \
  X("accuracy",            "ACC",  SOURCEATT,    ACCURACY,             ACCURACY,              TYPEBYTE, 0, 25, 995,  45, 47, 1) \
  X("passing",             "PAS",  SOURCEATT,    PASSING,              PASSING,               TYPEBYTE, 0, 25, 995,  49, 51, 1) \
  X("offensive awareness", "OFF",  SOURCEATT,    OFFENSIVEAWARENESS,   OFFENSIVEAWARENESS,    TYPEBYTE, 0, 25, 995,  53, 55, 1) \
  X("defensive awareness", "DEF",  SOURCEATT,    DEFENSIVEAWARENESS,   DEFENSIVEAWARENESS,    TYPEBYTE, 0, 25, 995,  57, 59, 1) \
  X("aggressiveness",      "AGG",  SOURCEATT,    AGGRESSIVENESS,       AGGRESSIVENESS,        TYPEBYTE, 0, 25, 995,  61, 63, 1) \
  X("endurance",           "END",  SOURCEATT,    ENDURANCE,            ENDURANCE,             TYPEBYTE, 0, 25, 995,  65, 67, 1) \
  X("shoot/pass bias",     "BIA",  SOURCEATT,    SHOOTPASSBIAS,        SHOOTPASSBIAS,         TYPEBYTE, 0, 25, 995,  69, 71, 1) \
  X("face-offs",           "FAC",  SOURCEATT,    FACEOFFS,             FACEOFFS,              TYPEBYTE, 0, 25, 995,  73, 75, 1)

#define GOALIE_COLUMNS(X) \
  X("team",                  "T",    SOURCEPLAYERTEAM, TEAMCODE,       TEAMCODE,                   TYPETEXT, 0, 0,    0,   4,  6, 0) \
  X("position",              "P",    SOURCEKEY,    POSITION,           POSITION,                   TYPEBYTE, 0, 9,    9,   8,  8, 0) \
  X("jersey number",         "No",   SOURCEKEY,    JERSEYNUMBER,       JERSEYNUMBER,               TYPEBYTE, 0, 0,   99,  10, 11, 0) \
  X("name",                  "Name", SOURCENAME,   9,                  9,                          TYPETEXT, 9, 9,    9,  13, 27, 0) \
  X("games played",          "GP",   SOURCESEASON, GAMESPLAYED,        GAMESPLAYED + GPO,          TYPEWORD, 1, 0,  999,  29, 31, 0) \
  X("minutes played",        "MIN",  SOURCESEASON, MINUTESPLAYED,      MINUTESPLAYED + GPO,        TYPEWORD, 1, 0, 9999,  33, 36, 0) \
  X("goals allowed",         "GA",   SOURCESEASON, GOALSALLOWED,       GOALSALLOWED + GPO,         TYPEWORD, 1, 0, 9999,  38, 41, 0) \
  X("goals against average", "GAA",  SOURCESEASON, GOALSAGAINSTAVERAGE, GOALSAGAINSTAVERAGE + GPO, TYPEWORD, 1, 0,    0,   0,  0, 0) \
  X("wins",                  "W",    SOURCESEASON, WINS,               WINS + GPO,                 TYPEWORD, 1, 0,  999,  49, 51, 0) \
  X("losses",                "L",    SOURCESEASON, LOSSES,             LOSSES + GPO,               TYPEWORD, 1, 0,  999,  53, 55, 0) \
  X("ties",                  "T",    SOURCESEASON, TIES,               TIES + GPO,                 TYPEWORD, 1, 0,   99,  57, 58, 0) \
  X("SO?",                   "SO",   SOURCESEASON, SHUTOUTS,           SHUTOUTS + GPO,             TYPEWORD, 1, 0,   99,  60, 61, 0) \
  X("empty nets",            "EN",   SOURCESEASON, EMPTYNETS,          EMPTYNETS + GPO,            TYPEWORD, 1, 0,   99,  63, 64, 0) \
  X("shots against",         "SA",   SOURCESEASON, SHOTSAGAINST,       SHOTSAGAINST + GPO,         TYPEWORD, 1, 0, 9999,  66, 69, 0) \
  X("percentage of saves",   "PCT",  SOURCESEASON, SAVEPERCENTAGE,     SAVEPERCENTAGE + GPO,       TYPEWORD, 1, 0,    0,   0,  0, 0) \
  X("glove hand",            "HND",  SOURCEATT,    GLOVEHAND,          GLOVEHAND,                  TYPEBYTE, 0, 25, 995,  34, 34, 1) \
  X("glove left",            "GLE",  SOURCEATT,    GLOVELEFT,          GLOVELEFT,                  TYPEBYTE, 0, 25, 995,  37, 39, 1) \
  X("glove right",           "GRI",  SOURCEATT,    GLOVERIGHT,         GLOVERIGHT,                 TYPEBYTE, 0, 25, 995,  41, 43, 1) \
  X("stick left",            "SLE",  SOURCEATT,    STICKLEFT,          STICKLEFT,                  TYPEBYTE, 0, 25, 995,  45, 47, 1) \
  X("stick right",           "SRI",  SOURCEATT,    STICKRIGHT,         STICKRIGHT,                 TYPEBYTE, 0, 25, 995,  49, 51, 1) \
  X("puck control",          "PCK",  SOURCEATT,    PUCKCONTROL,        PUCKCONTROL,                TYPEBYTE, 0, 25, 995,  53, 55, 1) \
  X("speed",                 "SPD",  SOURCEATT,    GOALIESPEED,        GOALIESPEED,                TYPEBYTE, 0, 25, 995,  57, 59, 1) \
  X("agility",               "AGI",  SOURCEATT,    GOALIEAGILITY,      GOALIEAGILITY,              TYPEBYTE, 0, 25, 995,  61, 63, 1) \
  X("weight",                "WGT",  SOURCEATT,    GOALIEWEIGHT,       GOALIEWEIGHT,               TYPEBYTE, 0, 25, 995,  65, 67, 1) \
  X("offensive awareness",   "OFF",  SOURCEATT,    GOALIEOFFENSIVEAWARENESS, GOALIEOFFENSIVEAWARENESS, TYPEBYTE, 0, 25, 995, 69, 71, 1) \
  X("defensive awareness",   "DEF",  SOURCEATT,    GOALIEDEFENSIVEAWARENESS, GOALIEDEFENSIVEAWARENESS, TYPEBYTE, 0, 25, 995, 73, 75, 1)

#define TEAM_COLUMNS(X) \
  X("name",                       "Name", SOURCETEAM, LONGNAME,              LONGNAME,                    TYPETEXT, 0, 9, 9,    4, 36, 0) \
  X("games played",               "GP",   SOURCETEAM, TEAMGAMESPLAYED,       TEAMGAMESPLAYED + TPO,       TYPEBYTE, 1, 0, 9999, 38, 40, 0) \
  X("points",                     "PT",   SOURCETEAM, CALCTEAMPOINTS,        CALCTEAMPOINTS,              TYPEBYTE, 1, 0, 0,     0,  0, 0) \
  X("wins",                       "W",    SOURCETEAM, TEAMWINS,              TEAMWINS + TPO,              TYPEBYTE, 1, 0, 9999, 48, 50, 0) \
  X("losses",                     "L",    SOURCETEAM, TEAMLOSSES,            TEAMLOSSES + TPO,            TYPEBYTE, 1, 0, 9999, 53, 55, 0) \
  X("ties",                       "T",    SOURCETEAM, TEAMTIES,              TEAMTIES + TPO,              TYPEBYTE, 1, 0, 9999, 58, 60, 0) \
  X("goals scored",               "GF",   SOURCETEAM, GOALSSCORED,           GOALSSCORED + TPO,           TYPEWORD, 1, 0, 9999, 62, 65, 0) \
  X("goals allowed",              "GA",   SOURCETEAM, TEAMGOALSALLOWED,      TEAMGOALSALLOWED + TPO,      TYPEWORD, 1, 0, 9999, 67, 70, 0) \
  X("goal difference",            "GD",   SOURCETEAM, CALCGOALDIFFERENCE,    CALCGOALDIFFERENCE,          TYPEBYTE, 1, 0, 0,     0,  0, 0) \
  X("short handed times",         "TSH",  SOURCETEAM, SHORTHANDEDTIMES,      SHORTHANDEDTIMES + TPO,      TYPEWORD, 1, 0, 9999, 38, 40, 1) \
  X("power play goals allowed",   "PPGA", SOURCETEAM, POWERPLAYGOALSALLOWED, POWERPLAYGOALSALLOWED + TPO, TYPEWORD, 1, 0, 9999, 42, 45, 1) \
  X("penalty killing percentage", "PCT",  SOURCETEAM, CALCPENALTYKILLPCT,    CALCPENALTYKILLPCT,          TYPEWORD, 1, 0, 0,     0,  0, 1) \
  X("power play advantages",      "ADV",  SOURCETEAM, POWERPLAYADVANTAGES,   POWERPLAYADVANTAGES + TPO,   TYPEWORD, 1, 0, 9999, 52, 55, 1) \
  X("power play goals",           "PPG",  SOURCETEAM, TEAMPOWERPLAYGOALS,    TEAMPOWERPLAYGOALS + TPO,    TYPEWORD, 1, 0, 9999, 57, 60, 1) \
  X("power play percentage",      "PCT",  SOURCETEAM, CALCPOWERPLAYPCT,      CALCPOWERPLAYPCT,            TYPEWORD, 1, 0, 0,     0,  0, 1) \
  X("penalty minutes",            "PIM",  SOURCETEAM, TEAMPENALTYMINUTES,    TEAMPENALTYMINUTES + TPO,    TYPEWORD, 1, 0, 9999, 67, 70, 1) \
  X("average penalty minutes per game", "AVG", SOURCETEAM, CALCPIMAVERAGE,   CALCPIMAVERAGE,              TYPEWORD, 1, 0, 0,     0,  0, 1) \
  X("penalty killing",            "PK",   SOURCETEAM, PENALTYKILLRATING,     PENALTYKILLRATING,           TYPEBYTE, 0, 0, 255,  33, 35, 2) \
  X("power play",                 "PP",   SOURCETEAM, POWERPLAYRATING,       POWERPLAYRATING,             TYPEBYTE, 0, 0, 255,  38, 40, 2) \
  X("shooting",                   "SHT",  SOURCETEAM, SHOOTINGRATING,        SHOOTINGRATING,              TYPEBYTE, 0, 0, 255,  43, 45, 2) \
  X("skating",                    "SKT",  SOURCETEAM, SKATINGRATING,         SKATINGRATING,               TYPEBYTE, 0, 0, 255,  48, 50, 2) \
  X("passing",                    "PASS", SOURCETEAM, PASSINGRATING,         PASSINGRATING,               TYPEBYTE, 0, 0, 255,  53, 55, 2) \
  X("defense",                    "DEF",  SOURCETEAM, DEFENSERATING,         DEFENSERATING,               TYPEBYTE, 0, 0, 255,  58, 60, 2) \
  X("checking",                   "CHK",  SOURCETEAM, CHECKINGRATING,        CHECKINGRATING,              TYPEBYTE, 0, 0, 255,  63, 65, 2) \
  X("goaltending",                "GOAL", SOURCETEAM, GOALTENDINGRATING,     GOALTENDINGRATING,           TYPEBYTE, 0, 0, 255,  68, 70, 2) \
  X("over all",                   "ALL",  SOURCETEAM, OVERALLRATING,         OVERALLRATING,               TYPEBYTE, 0, 0, 255,  73, 75, 2)
// clang-format on

#define REGULAR_ROW(text, header, source, offset, playoff, type, diff, min, max, first, last, page) \
  {source, offset, type, diff, min, max, first, last, page},
#define PLAYOFF_ROW(text, header, source, offset, playoff, type, diff, min, max, first, last, page) \
  {source, playoff, type, diff, min, max, first, last, page},
#define TEXT_ROW(text, ...) text,
#define HEADER_ROW(text, header, ...) header,

const SORTCOLUMN SORTPLAYERS[29] = {PLAYER_COLUMNS(REGULAR_ROW)};
const SORTCOLUMN SORTPLAYERSPO[29] = {PLAYER_COLUMNS(PLAYOFF_ROW)};
const SORTCOLUMN SORTGOALIES[26] = {GOALIE_COLUMNS(REGULAR_ROW)};
const SORTCOLUMN SORTGOALIESPO[26] = {GOALIE_COLUMNS(PLAYOFF_ROW)};
const SORTCOLUMN SORTTEAMS[26] = {TEAM_COLUMNS(REGULAR_ROW)};
const SORTCOLUMN SORTTEAMSPO[26] = {TEAM_COLUMNS(PLAYOFF_ROW)};

const char* const PLAYERSORTTEXTS[29] = {PLAYER_COLUMNS(TEXT_ROW)};
const char* const GOALIESORTTEXTS[26] = {GOALIE_COLUMNS(TEXT_ROW)};
const char* const TEAMSORTTEXTS[26] = {TEAM_COLUMNS(TEXT_ROW)};

namespace {
const char* const PLAYERHEADERS[29] = {PLAYER_COLUMNS(HEADER_ROW)};
const char* const GOALIEHEADERS[26] = {GOALIE_COLUMNS(HEADER_ROW)};
const char* const TEAMHEADERS[26] = {TEAM_COLUMNS(HEADER_ROW)};

// The header lines of the pages: every value of a row stands under its abbreviation.
const char HEADERP0[] = "Cnt T   P No Name                    GP   G   A  PT PIM +/- PPG SHG SHT  PCT ";
const char HEADERP1[] = "Cnt T   P No     SHT SPD AGI WGT POW CHK STH ACC PAS OFF DEF AGG END BIA FAC ";
const char HEADERG0[] = "Cnt T   P No Name             GP  MIN   GA   GAA   W   L  T SO EN   SA   PCT ";
const char HEADERG1[] = "Cnt T   P No                     HND GLE GRI SLE SRI PCK SPD AGI WGT OFF DEF ";
const char HEADERT0[] = "Cnt Name                               GP   PT    W    L    T   GF   GA   GD ";
const char HEADERT1[] = "Cnt Name                              TSH PPGA  PCT  ADV  PPG  PCT  PIM  AVG ";
const char HEADERT2[] = "Cnt Name                          PK   PP  SHT  SKT PASS  DEF  CHK GOAL  ALL ";
static_assert(sizeof HEADERP0 == 78 && sizeof HEADERP1 == 78 && sizeof HEADERG0 == 78 &&
              sizeof HEADERG1 == 78 && sizeof HEADERT0 == 78 && sizeof HEADERT1 == 78 &&
              sizeof HEADERT2 == 78);

constexpr int16_t STARTSORTTYPE[3] = {3, 3, 0};
constexpr int16_t STARTCURSORX[3] = {1, 1, 0};
}  // namespace

LISTKIND SORTTABLE[3] = {
    {PLAYERSORTTEXTS, SORTPLAYERS, SORTPLAYERS, SORTPLAYERSPO, {HEADERP0, HEADERP1, nullptr},
     "%d players ", 29, 2, 0, STARTSORTTYPE[0], STARTCURSORX[0], {1, 0, 0},
     {"Statistics ", "Ratings ", nullptr}},
    {GOALIESORTTEXTS, SORTGOALIES, SORTGOALIES, SORTGOALIESPO, {HEADERG0, HEADERG1, nullptr},
     "%d goalies ", 26, 2, 0, STARTSORTTYPE[1], STARTCURSORX[1], {1, 1, 0},
     {"Statistics ", "Ratings ", nullptr}},
    {TEAMSORTTEXTS, SORTTEAMS, SORTTEAMS, SORTTEAMSPO, {HEADERT0, HEADERT1, HEADERT2},
     "%d teams ", 25, 3, 0, STARTSORTTYPE[2], STARTCURSORX[2], {1, 1, 0},
     {"Statistics (Page 1) ", "Statistics (Page 2) ", "Ratings "}},
};

int16_t COLUMNROWS(int16_t kind) {
  switch (kind) {
    case KINDPLAYERS: return 29;
    case KINDGOALIES: return 26;
    case KINDTEAMS: return 26;
    default: return 0;
  }
}

const char* COLUMNHEADER(int16_t kind, int16_t column) {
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
    SORTTABLE[k].SAVEDSORTTYPE = STARTSORTTYPE[k];
    SORTTABLE[k].SAVEDCURSORX = STARTCURSORX[k];
  }
}

void SELECTCOLUMNTABLES() {
  const bool playoffs = (FLAG & FLAGPLAYOFFS) != 0;
  for (auto& kind : SORTTABLE) kind.COLUMNS = playoffs ? kind.PLAYOFFCOLUMNS : kind.REGULARCOLUMNS;
}
