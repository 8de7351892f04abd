/*
 * Lists the columns of the player, goalie and team lists as data and turns each list into numbered
 * names. A list macro produces nothing by itself: whoever expands it passes a macro X, which
 * receives the thirteen fields of a row and keeps those it needs. The order of the rows is shared
 * by every expansion, so the number an enum gives a column here fits a table built from the same
 * list. The value readers use the source, offset, type and differenced fields to find a number or
 * text in the records, while the cell and page fields place it on the screen.
 */
#pragma once
// The column lists of the three list kinds, one X-macro line per column: the index name,
// text, header abbreviation, source, offset, play-off offset, type, differenced, editor
// minimum and maximum, first and last cell, page. The column tables, their sizes, the texts,
// the abbreviations and the named indexes are all generated from these lines, so adding a
// stored column is one line here (and its value in the row format of its page).
#include "db/player_layout.h"
#include "db/team_layout.h"

// clang-format off
#define PLAYER_COLUMNS(X) \
  X(PLAYERCOLTEAM, "team",                "T",    SOURCEPLAYERTEAM, TEAMCODE,         TEAMCODE,              TYPETEXT, 0, 0,    0,   4,  6, 0) \
  X(PLAYERCOLPOSITION, "position",            "P",    SOURCEKEY,    POSITION,             POSITION,              TYPEBYTE, 0, 9,    9,   8,  8, 0) \
  X(PLAYERCOLJERSEYNUMBER, "jersey number",       "No",   SOURCEKEY,    JERSEYNUMBER,         JERSEYNUMBER,          TYPEBYTE, 0, 0,  255,  10, 11, 0) \
  X(PLAYERCOLNAME, "name",                "Name", SOURCENAME,   9,                    9,                     TYPETEXT, 9, 9,    9,  12, 29, 0) \
  X(PLAYERCOLGAMESPLAYED, "games played",        "GP",   SOURCESEASON, GAMESPLAYED,          GAMESPLAYED + SKATERPLAYOFFS,      TYPEWORD, 1, 0,  999,  36, 38, 0) \
  X(PLAYERCOLGOALS, "goals",               "G",    SOURCESEASON, GOALS,                GOALS + SKATERPLAYOFFS,            TYPEWORD, 1, 0,  999,  40, 42, 0) \
  X(PLAYERCOLASSISTS, "assists",             "A",    SOURCESEASON, ASSISTS,              ASSISTS + SKATERPLAYOFFS,          TYPEWORD, 1, 0,  999,  44, 46, 0) \
  X(PLAYERCOLPOINTS, "points",              "PT",   SOURCESEASON, POINTS,               POINTS + SKATERPLAYOFFS,           TYPEWORD, 1, 0,    0,   0,  0, 0) \
  X(PLAYERCOLPENALTYMINUTES, "penalty minutes",     "PIM",  SOURCESEASON, PENALTYMINUTES,       PENALTYMINUTES + SKATERPLAYOFFS,   TYPEWORD, 1, 0,  999,  52, 54, 0) \
  X(PLAYERCOLPLUSMINUS, "plus/minus",          "+/-",  SOURCESEASON, PLUSMINUS,            PLUSMINUS + SKATERPLAYOFFS,        TYPEWORD, 1, -999, 999, 56, 58, 0) \
  X(PLAYERCOLPOWERPLAYGOALS, "power play goals",    "PPG",  SOURCESEASON, POWERPLAYGOALS,       POWERPLAYGOALS + SKATERPLAYOFFS,   TYPEWORD, 1, 0,  999,  60, 62, 0) \
  X(PLAYERCOLSHORTHANDEDGOALS, "short-handed goals",  "SHG",  SOURCESEASON, SHORTHANDEDGOALS,     SHORTHANDEDGOALS + SKATERPLAYOFFS, TYPEWORD, 1, 0,  999,  64, 66, 0) \
  X(PLAYERCOLSHOTS, "shots",               "SHT",  SOURCESEASON, SHOTS,                SHOTS + SKATERPLAYOFFS,            TYPEWORD, 1, 0, 9999,  68, 70, 0) \
  X(PLAYERCOLSHOOTINGPERCENTAGE, "shooting percentage", "PCT",  SOURCESEASON, CALCSHOOTINGPCT,      CALCSHOOTINGPCT,       TYPEBYTE, 1, 0,    0,   0,  0, 0) \
  X(PLAYERCOLSHOOTS, "shoots",              "SHT",  SOURCEATT,    SHOOTS,               SHOOTS,                TYPEBYTE, 0, 25, 995,  18, 18, 1) \
  X(PLAYERCOLSPEED, "speed",               "SPD",  SOURCEATT,    SPEED,                SPEED,                 TYPEBYTE, 0, 25, 995,  21, 23, 1) \
  X(PLAYERCOLAGILITY, "agility",             "AGI",  SOURCEATT,    AGILITY,              AGILITY,               TYPEBYTE, 0, 25, 995,  25, 27, 1) \
  X(PLAYERCOLWEIGHT, "weight",              "WGT",  SOURCEATT,    WEIGHT,               WEIGHT,                TYPEBYTE, 0, 25, 995,  29, 31, 1) \
  X(PLAYERCOLSHOTPOWER, "shot power",          "POW",  SOURCEATT,    SHOTPOWER,            SHOTPOWER,             TYPEBYTE, 0, 25, 995,  33, 35, 1) \
  X(PLAYERCOLCHECKING, "checking",            "CHK",  SOURCEATT,    CHECKING,             CHECKING,              TYPEBYTE, 0, 25, 995,  37, 39, 1) \
  X(PLAYERCOLSTICKHANDLING, "stick handling",      "STH",  SOURCEATT,    STICKHANDLING,        STICKHANDLING,         TYPEBYTE, 0, 25, 995,  41, 43, 1) \
  X(PLAYERCOLACCURACY, "accuracy",            "ACC",  SOURCEATT,    ACCURACY,             ACCURACY,              TYPEBYTE, 0, 25, 995,  45, 47, 1) \
  X(PLAYERCOLPASSING, "passing",             "PAS",  SOURCEATT,    PASSING,              PASSING,               TYPEBYTE, 0, 25, 995,  49, 51, 1) \
  X(PLAYERCOLOFFENSIVEAWARENESS, "offensive awareness", "OFF",  SOURCEATT,    OFFENSIVEAWARENESS,   OFFENSIVEAWARENESS,    TYPEBYTE, 0, 25, 995,  53, 55, 1) \
  X(PLAYERCOLDEFENSIVEAWARENESS, "defensive awareness", "DEF",  SOURCEATT,    DEFENSIVEAWARENESS,   DEFENSIVEAWARENESS,    TYPEBYTE, 0, 25, 995,  57, 59, 1) \
  X(PLAYERCOLAGGRESSIVENESS, "aggressiveness",      "AGG",  SOURCEATT,    AGGRESSIVENESS,       AGGRESSIVENESS,        TYPEBYTE, 0, 25, 995,  61, 63, 1) \
  X(PLAYERCOLENDURANCE, "endurance",           "END",  SOURCEATT,    ENDURANCE,            ENDURANCE,             TYPEBYTE, 0, 25, 995,  65, 67, 1) \
  X(PLAYERCOLSHOOTPASSBIAS, "shoot/pass bias",     "BIA",  SOURCEATT,    SHOOTPASSBIAS,        SHOOTPASSBIAS,         TYPEBYTE, 0, 25, 995,  69, 71, 1) \
  X(PLAYERCOLFACEOFFS, "face-offs",           "FAC",  SOURCEATT,    FACEOFFS,             FACEOFFS,              TYPEBYTE, 0, 25, 995,  73, 75, 1)

// The play-off offsets add GOALIEPLAYOFFS, not the skaters' distance, as the two season blocks
// differ. The average and save percentage are stored words, so they have play-off offsets too;
// decimalsOf knows them by the regular offset and gives 2 and 3 decimals: 312 stands for 3.12, and
// 915 for 0.915. Their zero limits and cells are those of the other derived columns. Rating limits
// are in shown units, 5 x byte + 25, so 25 to 995 means bytes 0 to 194. The glove hand has the
// same limits but is shown as a letter, because its offset equals SHOOTS, attribute byte 0.
#define GOALIE_COLUMNS(X) \
  X(GOALIECOLTEAM, "team",                  "T",    SOURCEPLAYERTEAM, TEAMCODE,       TEAMCODE,                   TYPETEXT, 0, 0,    0,   4,  6, 0) \
  X(GOALIECOLPOSITION, "position",              "P",    SOURCEKEY,    POSITION,           POSITION,                   TYPEBYTE, 0, 9,    9,   8,  8, 0) \
  X(GOALIECOLJERSEYNUMBER, "jersey number",         "No",   SOURCEKEY,    JERSEYNUMBER,       JERSEYNUMBER,               TYPEBYTE, 0, 0,   99,  10, 11, 0) \
  X(GOALIECOLNAME, "name",                  "Name", SOURCENAME,   9,                  9,                          TYPETEXT, 9, 9,    9,  13, 27, 0) \
  X(GOALIECOLGAMESPLAYED, "games played",          "GP",   SOURCESEASON, GAMESPLAYED,        GAMESPLAYED + GOALIEPLAYOFFS,          TYPEWORD, 1, 0,  999,  29, 31, 0) \
  X(GOALIECOLMINUTESPLAYED, "minutes played",        "MIN",  SOURCESEASON, MINUTESPLAYED,      MINUTESPLAYED + GOALIEPLAYOFFS,        TYPEWORD, 1, 0, 9999,  33, 36, 0) \
  X(GOALIECOLGOALSALLOWED, "goals allowed",         "GA",   SOURCESEASON, GOALSALLOWED,       GOALSALLOWED + GOALIEPLAYOFFS,         TYPEWORD, 1, 0, 9999,  38, 41, 0) \
  X(GOALIECOLGOALSAGAINSTAVERAGE, "goals against average", "GAA",  SOURCESEASON, GOALSAGAINSTAVERAGE, GOALSAGAINSTAVERAGE + GOALIEPLAYOFFS, TYPEWORD, 1, 0,    0,   0,  0, 0) \
  X(GOALIECOLWINS, "wins",                  "W",    SOURCESEASON, WINS,               WINS + GOALIEPLAYOFFS,                 TYPEWORD, 1, 0,  999,  49, 51, 0) \
  X(GOALIECOLLOSSES, "losses",                "L",    SOURCESEASON, LOSSES,             LOSSES + GOALIEPLAYOFFS,               TYPEWORD, 1, 0,  999,  53, 55, 0) \
  X(GOALIECOLTIES, "ties",                  "T",    SOURCESEASON, TIES,               TIES + GOALIEPLAYOFFS,                 TYPEWORD, 1, 0,   99,  57, 58, 0) \
  X(GOALIECOLSO, "SO?",                   "SO",   SOURCESEASON, SHUTOUTS,           SHUTOUTS + GOALIEPLAYOFFS,             TYPEWORD, 1, 0,   99,  60, 61, 0) \
  X(GOALIECOLEMPTYNETS, "empty nets",            "EN",   SOURCESEASON, EMPTYNETS,          EMPTYNETS + GOALIEPLAYOFFS,            TYPEWORD, 1, 0,   99,  63, 64, 0) \
  X(GOALIECOLSHOTSAGAINST, "shots against",         "SA",   SOURCESEASON, SHOTSAGAINST,       SHOTSAGAINST + GOALIEPLAYOFFS,         TYPEWORD, 1, 0, 9999,  66, 69, 0) \
  X(GOALIECOLPERCENTAGEOFSAVES, "percentage of saves",   "PCT",  SOURCESEASON, SAVEPERCENTAGE,     SAVEPERCENTAGE + GOALIEPLAYOFFS,       TYPEWORD, 1, 0,    0,   0,  0, 0) \
  X(GOALIECOLGLOVEHAND, "glove hand",            "HND",  SOURCEATT,    GLOVEHAND,          GLOVEHAND,                  TYPEBYTE, 0, 25, 995,  34, 34, 1) \
  X(GOALIECOLGLOVELEFT, "glove left",            "GLE",  SOURCEATT,    GLOVELEFT,          GLOVELEFT,                  TYPEBYTE, 0, 25, 995,  37, 39, 1) \
  X(GOALIECOLGLOVERIGHT, "glove right",           "GRI",  SOURCEATT,    GLOVERIGHT,         GLOVERIGHT,                 TYPEBYTE, 0, 25, 995,  41, 43, 1) \
  X(GOALIECOLSTICKLEFT, "stick left",            "SLE",  SOURCEATT,    STICKLEFT,          STICKLEFT,                  TYPEBYTE, 0, 25, 995,  45, 47, 1) \
  X(GOALIECOLSTICKRIGHT, "stick right",           "SRI",  SOURCEATT,    STICKRIGHT,         STICKRIGHT,                 TYPEBYTE, 0, 25, 995,  49, 51, 1) \
  X(GOALIECOLPUCKCONTROL, "puck control",          "PCK",  SOURCEATT,    PUCKCONTROL,        PUCKCONTROL,                TYPEBYTE, 0, 25, 995,  53, 55, 1) \
  X(GOALIECOLSPEED, "speed",                 "SPD",  SOURCEATT,    GOALIESPEED,        GOALIESPEED,                TYPEBYTE, 0, 25, 995,  57, 59, 1) \
  X(GOALIECOLAGILITY, "agility",               "AGI",  SOURCEATT,    GOALIEAGILITY,      GOALIEAGILITY,              TYPEBYTE, 0, 25, 995,  61, 63, 1) \
  X(GOALIECOLWEIGHT, "weight",                "WGT",  SOURCEATT,    GOALIEWEIGHT,       GOALIEWEIGHT,               TYPEBYTE, 0, 25, 995,  65, 67, 1) \
  X(GOALIECOLOFFENSIVEAWARENESS, "offensive awareness",   "OFF",  SOURCEATT,    GOALIEOFFENSIVEAWARENESS, GOALIEOFFENSIVEAWARENESS, TYPEBYTE, 0, 25, 995, 69, 71, 1) \
  X(GOALIECOLDEFENSIVEAWARENESS, "defensive awareness",   "DEF",  SOURCEATT,    GOALIEDEFENSIVEAWARENESS, GOALIEDEFENSIVEAWARENESS, TYPEBYTE, 0, 25, 995, 73, 75, 1)

// A CALC row repeats its number in both offset fields, because it names a statistic, not a place
// in the record; NUMBERREADERFOR supplies the play-off block separately, so TEAMPLAYOFFS must not
// be added to it. Its type does not choose the read either, as computed offsets are tested before
// TYPEWORD and TYPEBYTE. For stored rows the type does decide between a word and a byte. The
// ratings on page 2 have one offset and differenced 0, so play-offs and Changes leave them as
// stored. TEXTREADERFOR reads any team text as the long name, so a second TYPETEXT row would show
// that name again.
#define TEAM_COLUMNS(X) \
  X(TEAMCOLNAME, "name",                       "Name", SOURCETEAM, LONGNAME,              LONGNAME,                    TYPETEXT, 0, 9, 9,    4, 36, 0) \
  X(TEAMCOLGAMESPLAYED, "games played",               "GP",   SOURCETEAM, TEAMGAMESPLAYED,       TEAMGAMESPLAYED + TEAMPLAYOFFS,       TYPEBYTE, 1, 0, 9999, 38, 40, 0) \
  X(TEAMCOLPOINTS, "points",                     "PT",   SOURCETEAM, CALCTEAMPOINTS,        CALCTEAMPOINTS,              TYPEBYTE, 1, 0, 0,     0,  0, 0) \
  X(TEAMCOLWINS, "wins",                       "W",    SOURCETEAM, TEAMWINS,              TEAMWINS + TEAMPLAYOFFS,              TYPEBYTE, 1, 0, 9999, 48, 50, 0) \
  X(TEAMCOLLOSSES, "losses",                     "L",    SOURCETEAM, TEAMLOSSES,            TEAMLOSSES + TEAMPLAYOFFS,            TYPEBYTE, 1, 0, 9999, 53, 55, 0) \
  X(TEAMCOLTIES, "ties",                       "T",    SOURCETEAM, TEAMTIES,              TEAMTIES + TEAMPLAYOFFS,              TYPEBYTE, 1, 0, 9999, 58, 60, 0) \
  X(TEAMCOLGOALSSCORED, "goals scored",               "GF",   SOURCETEAM, GOALSSCORED,           GOALSSCORED + TEAMPLAYOFFS,           TYPEWORD, 1, 0, 9999, 62, 65, 0) \
  X(TEAMCOLGOALSALLOWED, "goals allowed",              "GA",   SOURCETEAM, TEAMGOALSALLOWED,      TEAMGOALSALLOWED + TEAMPLAYOFFS,      TYPEWORD, 1, 0, 9999, 67, 70, 0) \
  X(TEAMCOLGOALDIFFERENCE, "goal difference",            "GD",   SOURCETEAM, CALCGOALDIFFERENCE,    CALCGOALDIFFERENCE,          TYPEBYTE, 1, 0, 0,     0,  0, 0) \
  X(TEAMCOLSHORTHANDEDTIMES, "short handed times",         "TSH",  SOURCETEAM, SHORTHANDEDTIMES,      SHORTHANDEDTIMES + TEAMPLAYOFFS,      TYPEWORD, 1, 0, 9999, 38, 40, 1) \
  X(TEAMCOLPOWERPLAYGOALSALLOWED, "power play goals allowed",   "PPGA", SOURCETEAM, POWERPLAYGOALSALLOWED, POWERPLAYGOALSALLOWED + TEAMPLAYOFFS, TYPEWORD, 1, 0, 9999, 42, 45, 1) \
  X(TEAMCOLPENALTYKILLINGPERCENTAGE, "penalty killing percentage", "PCT",  SOURCETEAM, CALCPENALTYKILLPCT,    CALCPENALTYKILLPCT,          TYPEWORD, 1, 0, 0,     0,  0, 1) \
  X(TEAMCOLPOWERPLAYADVANTAGES, "power play advantages",      "ADV",  SOURCETEAM, POWERPLAYADVANTAGES,   POWERPLAYADVANTAGES + TEAMPLAYOFFS,   TYPEWORD, 1, 0, 9999, 52, 55, 1) \
  X(TEAMCOLPOWERPLAYGOALS, "power play goals",           "PPG",  SOURCETEAM, TEAMPOWERPLAYGOALS,    TEAMPOWERPLAYGOALS + TEAMPLAYOFFS,    TYPEWORD, 1, 0, 9999, 57, 60, 1) \
  X(TEAMCOLPOWERPLAYPERCENTAGE, "power play percentage",      "PCT",  SOURCETEAM, CALCPOWERPLAYPCT,      CALCPOWERPLAYPCT,            TYPEWORD, 1, 0, 0,     0,  0, 1) \
  X(TEAMCOLPENALTYMINUTES, "penalty minutes",            "PIM",  SOURCETEAM, TEAMPENALTYMINUTES,    TEAMPENALTYMINUTES + TEAMPLAYOFFS,    TYPEWORD, 1, 0, 9999, 67, 70, 1) \
  X(TEAMCOLAVERAGEPENALTYMINUTESPERGAME, "average penalty minutes per game", "AVG", SOURCETEAM, CALCPIMAVERAGE,   CALCPIMAVERAGE,              TYPEWORD, 1, 0, 0,     0,  0, 1) \
  X(TEAMCOLPENALTYKILLING, "penalty killing",            "PK",   SOURCETEAM, PENALTYKILLRATING,     PENALTYKILLRATING,           TYPEBYTE, 0, 0, 255,  33, 35, 2) \
  X(TEAMCOLPOWERPLAY, "power play",                 "PP",   SOURCETEAM, POWERPLAYRATING,       POWERPLAYRATING,             TYPEBYTE, 0, 0, 255,  38, 40, 2) \
  X(TEAMCOLSHOOTING, "shooting",                   "SHT",  SOURCETEAM, SHOOTINGRATING,        SHOOTINGRATING,              TYPEBYTE, 0, 0, 255,  43, 45, 2) \
  X(TEAMCOLSKATING, "skating",                    "SKT",  SOURCETEAM, SKATINGRATING,         SKATINGRATING,               TYPEBYTE, 0, 0, 255,  48, 50, 2) \
  X(TEAMCOLPASSING, "passing",                    "PASS", SOURCETEAM, PASSINGRATING,         PASSINGRATING,               TYPEBYTE, 0, 0, 255,  53, 55, 2) \
  X(TEAMCOLDEFENSE, "defense",                    "DEF",  SOURCETEAM, DEFENSERATING,         DEFENSERATING,               TYPEBYTE, 0, 0, 255,  58, 60, 2) \
  X(TEAMCOLCHECKING, "checking",                   "CHK",  SOURCETEAM, CHECKINGRATING,        CHECKINGRATING,              TYPEBYTE, 0, 0, 255,  63, 65, 2) \
  X(TEAMCOLGOALTENDING, "goaltending",                "GOAL", SOURCETEAM, GOALTENDINGRATING,     GOALTENDINGRATING,           TYPEBYTE, 0, 0, 255,  68, 70, 2) \
  X(TEAMCOLOVERALL, "over all",                   "ALL",  SOURCETEAM, OVERALLRATING,         OVERALLRATING,               TYPEBYTE, 0, 0, 255,  73, 75, 2)
// clang-format on

// The named index of every column and the row count of each kind's table.
#define COLUMN_INDEX(id, ...) id,
// COLUMN_INDEX keeps the first field of a row and adds the comma, so the rows themselves need no
// separators and the closing name takes the next value, the count. Here PLAYERCOLTEAM is 0,
// PLAYERCOLFACEOFFS is 28 and PLAYERCOLUMNROWS is 29. A row put in the middle renumbers all rows
// after it: code using the names follows after a rebuild, but an index written as a plain number
// does not. Numbering from 0 also keeps these names clear of the extra columns, whose indexes are
// negative. A // comment between the rows of a list would swallow the rows below it, because the
// backslashes join the lines first.
enum : int16_t { PLAYER_COLUMNS(COLUMN_INDEX) PLAYERCOLUMNROWS };
// The goalie numbers run from 0 to 25, so GOALIECOLUMNROWS is 26. Indexes 0 to 4 mean the same as
// for players (team, position, jersey number, name, games played), but from 5 on the lists part: 5
// is minutes played here and goals there. An index therefore has a meaning only together with its
// kind. The compiler does not catch a mix-up, as these unscoped enumerators convert silently to
// the int16_t column parameters: GOALIECOLWINS is 8, which for players would read the penalty
// minutes.
enum : int16_t { GOALIE_COLUMNS(COLUMN_INDEX) GOALIECOLUMNROWS };
// Teams have 26 rows as well, so a bounds check against the goalies' count would pass for a team
// column by mere coincidence; take the count of the right kind. Page 0 holds indexes 0 to 8, page
// 1 holds 9 to 16 and page 2 the ratings, 17 to 25. Header abbreviations are not unique within a
// list: PCT stands at both 11 (penalty killing) and 14 (power play), so a column has to be picked
// by its index or full text. The team code has no row here and is reached through the negative
// TEAMCODECOLUMN.
enum : int16_t { TEAM_COLUMNS(COLUMN_INDEX) TEAMCOLUMNROWS };
#undef COLUMN_INDEX
