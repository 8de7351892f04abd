#pragma once
// Byte offsets of the team records: teams.db (and teams.old) and carteams.db.
#include <cstdint>

// teams.db: 744-byte records, team i at 744 i; teams.old has the same layout (only its
// statistics blocks are read). Every byte of a record:
//
//   Offset  Size  Field                  Meaning
//   ------  ----  ---------------------  ---------------------------------------------------
//      0      5   TEAMCODE               team code, NUL-terminated
//      5     21   LONGNAME               team name, NUL-terminated, at most 20 characters
//     26     13   SHORTNAME              short name, NUL-terminated, at most 12 characters
//     39      1   -                      not interpreted, written back unchanged
//     40      1   TEAMGAMESPLAYED        u8, statistics block of the regular season, 40..57
//     41      1   TEAMWINS               u8
//     42      1   TEAMLOSSES             u8
//     43      1   TEAMTIES               u8
//     44      2   GOALSSCORED            i16
//     46      2   TEAMGOALSALLOWED       i16
//     48      2   TEAMPOWERPLAYGOALS     i16
//     50      2   POWERPLAYADVANTAGES    i16
//     52      2   POWERPLAYGOALSALLOWED  i16
//     54      2   SHORTHANDEDTIMES       i16
//     56      2   TEAMPENALTYMINUTES     i16
//     58     18   (field + TEAMPLAYOFFS) the same block for the play-offs, 58..75
//     76    112   ROSTER                 28 slots of 4 bytes, slot j at 76 + 4 j: u16 key.db
//                                        offset (0xFFFF empty), u8 not interpreted, u8
//                                        0xFF when empty
//    188     40   LINEBLOCK              line slots: roster slot numbers or NOPLAYER
//    228      8   SCRATCHES              scratch slots: roster slot numbers or NOPLAYER
//    236    496   -                      not interpreted
//    732      1   PENALTYKILLRATING      u8 team ratings, raw bytes
//    733      1   POWERPLAYRATING
//    734      2   -                      not interpreted
//    736      1   SHOOTINGRATING
//    737      1   SKATINGRATING
//    738      1   PASSINGRATING
//    739      1   DEFENSERATING
//    740      1   CHECKINGRATING
//    741      1   -                      not interpreted
//    742      1   GOALTENDINGRATING
//    743      1   OVERALLRATING
//
// carteams.db: 76-byte records, record i belonging to team i. Every byte of a record:
//
//   Offset  Size  Field       Meaning
//   ------  ----  ----------  ------------------------------------------------------------
//      0      5   -           not interpreted
//      5     21   LONGNAME    copy of the team's LONGNAME, NUL-padded (consistency pass)
//     26     13   SHORTNAME   copy of the team's SHORTNAME, NUL-padded (consistency pass)
//     39     37   -           not interpreted

constexpr int TEAMRECORDSIZE = 744;
constexpr int CARTEAMRECORDSIZE = 76;

// The address of team record `index` in a table of teams (teams.db or teams.old).
inline uint8_t* TEAMRECORD(uint8_t* table, long index) { return table + TEAMRECORDSIZE * index; }
inline const uint8_t* TEAMRECORD(const uint8_t* table, long index) { return table + TEAMRECORDSIZE * index; }
constexpr int TEAMPLAYOFFS = 18;

constexpr int TEAMCODE = 0;        // 5 bytes, at most 4 characters
constexpr int TEAMCODESIZE = 5;
constexpr int LONGNAME = 5;        // 21 bytes, at most 20 characters
constexpr int LONGNAMESIZE = 21;
constexpr int SHORTNAME = 26;      // 13 bytes, at most 12 characters
constexpr int SHORTNAMESIZE = 13;

// Statistics block, regular season (play-offs at +18).
constexpr int TEAMGAMESPLAYED = 40;       // u8
constexpr int TEAMWINS = 41;              // u8
constexpr int TEAMLOSSES = 42;            // u8
constexpr int TEAMTIES = 43;              // u8
constexpr int GOALSSCORED = 44;           // i16
constexpr int TEAMGOALSALLOWED = 46;
constexpr int TEAMPOWERPLAYGOALS = 48;
constexpr int POWERPLAYADVANTAGES = 50;
constexpr int POWERPLAYGOALSALLOWED = 52;
constexpr int SHORTHANDEDTIMES = 54;
constexpr int TEAMPENALTYMINUTES = 56;

// Roster: 28 slots of 4 bytes: u16 key.db offset (0xFFFF empty), u8, u8 (0xFF empty).
constexpr int ROSTER = 76;
constexpr int ROSTERSLOTS = 28;
constexpr int ROSTERSLOTSIZE = 4;
constexpr uint16_t EMPTYROSTERWORD = 0xFFFF;
constexpr int ROSTEREMPTYBYTE = 3;        // byte of a slot that is 0xFF when empty

// Line block: 40 line slots then 8 scratch slots, each a roster slot number or NOPLAYER.
constexpr int LINEBLOCK = 188;
constexpr int LINESLOTS = 40;
constexpr int SCRATCHES = 228;
constexpr int SCRATCHSLOTS = 8;
constexpr uint8_t NOPLAYER = 100;

// Team ratings (raw bytes).
constexpr int PENALTYKILLRATING = 732;
constexpr int POWERPLAYRATING = 733;
constexpr int SHOOTINGRATING = 736;
constexpr int SKATINGRATING = 737;
constexpr int PASSINGRATING = 738;
constexpr int DEFENSERATING = 739;
constexpr int CHECKINGRATING = 740;
constexpr int GOALTENDINGRATING = 742;
constexpr int OVERALLRATING = 743;

inline int ROSTERSLOT(int j) { return ROSTER + ROSTERSLOTSIZE * j; }
