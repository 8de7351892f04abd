#pragma once
// Byte offsets of the player records: key.db, att.db and season.db (and season.old).

// key.db: 52-byte records, packed from offset 0. Every byte of a record:
//
//   Offset  Size  Field          Meaning
//   ------  ----  -------------  ----------------------------------------------------------
//      0      1   PLAYERTEAM     team index (record number in teams.db), from the rosters
//      1      1   JERSEYNUMBER   jersey number; team and jersey both 0 end the list walk
//      2      1   POSITION       'G' a goalie; 'C', 'D', 'L', 'R' a skater
//      3     16   FIRSTNAME      first name, NUL-terminated, at most 15 characters
//     19     16   LASTNAME       last name, NUL-terminated, at most 15 characters
//     35      1   -              not interpreted, written back unchanged
//     36      2   ATTOFFSET      u16, byte offset of the player's att.db record
//     38      6   -              not interpreted
//     44      2   SEASONOFFSET   u16, byte offset of the player's season.db record (and
//                                of the old statistics in season.old)
//     46      6   -              not interpreted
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

// att.db: one byte per field, reached only through ATTOFFSET (never walked by a stride).
// Byte 0 is the hand (0 right, otherwise left); every other byte r is a rating shown as
// 5 r + 25. Every byte of the two layouts:
//
//   Offset  Skater (20 bytes)     Goalie (12 bytes)
//   ------  --------------------  ------------------------
//      0    SHOOTS (hand)         GLOVEHAND (hand)
//      1    SPEED                 GLOVELEFT
//      2    AGILITY               GLOVERIGHT
//      3    WEIGHT                STICKLEFT
//      4    SHOTPOWER             STICKRIGHT
//      5    CHECKING              PUCKCONTROL
//      6    STICKHANDLING         GOALIESPEED
//      7    ACCURACY              GOALIEAGILITY
//      8    - *                   GOALIEWEIGHT
//      9    PASSING               - *
//     10    OFFENSIVEAWARENESS    GOALIEOFFENSIVEAWARENESS
//     11    DEFENSIVEAWARENESS    GOALIEDEFENSIVEAWARENESS
//     12    AGGRESSIVENESS
//     13    ENDURANCE
//     14    SHOOTPASSBIAS
//  15-17    - *
//     18    FACEOFFS
//     19    - *
//
// * a rating that no column shows; only the whole-player bulk step changes it.
//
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

// season.db: reached only through SEASONOFFSET; season.old has the same layout and
// placement. A record is two blocks of signed 16-bit words, the regular season and then the
// play-offs (at +18 for a skater, +22 for a goalie). Every byte of a block:
//
//   Offset  Skater block (18 bytes)      Goalie block (22 bytes)
//   ------  ---------------------------  ---------------------------------------------
//      0    GAMESPLAYED                  GAMESPLAYED
//      2    GOALS                        WINS
//      4    ASSISTS                      LOSSES
//      6    POINTS (derived: G + A)      TIES
//      8    POWERPLAYGOALS               SHUTOUTS
//     10    SHORTHANDEDGOALS             EMPTYNETS
//     12    PENALTYMINUTES               MINUTESPLAYED
//     14    SHOTS                        GOALSALLOWED
//     16    PLUSMINUS                    GOALSAGAINSTAVERAGE (derived, hundredths)
//     18    (play-off block from here)   SHOTSAGAINST
//     20                                 SAVEPERCENTAGE (derived, thousandths)
//     22                                 (play-off block from here)
//
// A record spans 36 bytes (skater) or 44 (goalie); the derived words are stored in both
// blocks by the consistency pass.
//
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
