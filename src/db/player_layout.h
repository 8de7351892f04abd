#pragma once
// Byte offsets of the player records: key.db, att.db and season.db (and season.old).

// key.db, 52-byte records.
constexpr int KEYRECORDSIZE = 52;
constexpr int PLAYERTEAM = 0;      // u8 team index
constexpr int JERSEYNUMBER = 1;    // u8
constexpr int POSITION = 2;        // letter; 'G' is a goalie
constexpr int FIRSTNAME = 3;       // 16 bytes, NUL-terminated
constexpr int LASTNAME = 19;       // 16 bytes, NUL-terminated
constexpr int NAMEFIELDSIZE = 16;
constexpr int ATTOFFSET = 36;      // u16 offset into att.db
constexpr int SEASONOFFSET = 44;   // u16 offset into season.db
constexpr unsigned char GOALIELETTER = 'G';

// att.db, skater layout (bytes 0..19).
constexpr int SHOOTS = 0;          // hand: 0 right, otherwise left
constexpr int SPEED = 1;
constexpr int AGILITY = 2;
constexpr int WEIGHT = 3;
constexpr int SHOTPOWER = 4;
constexpr int CHECKING = 5;
constexpr int STICKHANDLING = 6;
constexpr int ACCURACY = 7;
constexpr int PASSING = 9;
constexpr int OFFENSIVEAWARENESS = 10;
constexpr int DEFENSIVEAWARENESS = 11;
constexpr int AGGRESSIVENESS = 12;
constexpr int ENDURANCE = 13;
constexpr int SHOOTPASSBIAS = 14;
constexpr int FACEOFFS = 18;
constexpr int SKATERATTBYTES = 20;

// att.db, goalie layout (bytes 0..11).
constexpr int GLOVEHAND = 0;
constexpr int GLOVELEFT = 1;
constexpr int GLOVERIGHT = 2;
constexpr int STICKLEFT = 3;
constexpr int STICKRIGHT = 4;
constexpr int PUCKCONTROL = 5;
constexpr int GOALIESPEED = 6;
constexpr int GOALIEAGILITY = 7;
constexpr int GOALIEWEIGHT = 8;
constexpr int GOALIEOFFENSIVEAWARENESS = 10;
constexpr int GOALIEDEFENSIVEAWARENESS = 11;
constexpr int GOALIEATTBYTES = 12;

// season.db, block-relative word offsets; the play-off block follows the regular one.
constexpr int SKATERPLAYOFFS = 18;
constexpr int GOALIEPLAYOFFS = 22;
constexpr int GAMESPLAYED = 0;
// skater block
constexpr int GOALS = 2;
constexpr int ASSISTS = 4;
constexpr int POINTS = 6;
constexpr int POWERPLAYGOALS = 8;
constexpr int SHORTHANDEDGOALS = 10;
constexpr int PENALTYMINUTES = 12;
constexpr int SHOTS = 14;
constexpr int PLUSMINUS = 16;
// goalie block
constexpr int WINS = 2;
constexpr int LOSSES = 4;
constexpr int TIES = 6;
constexpr int SHUTOUTS = 8;
constexpr int EMPTYNETS = 10;
constexpr int MINUTESPLAYED = 12;
constexpr int GOALSALLOWED = 14;
constexpr int GOALSAGAINSTAVERAGE = 16;
constexpr int SHOTSAGAINST = 18;
constexpr int SAVEPERCENTAGE = 20;
constexpr int SKATERSEASONBYTES = 36;
constexpr int GOALIESEASONBYTES = 44;
