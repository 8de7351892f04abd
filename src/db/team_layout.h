#pragma once
#include <cstdint>
// Byte offsets of the team records: teams.db (and teams.old) and carteams.db.

constexpr int TEAMRECORDSIZE = 744;
constexpr int CARTEAMRECORDSIZE = 76;
constexpr int TEAMPLAYOFFS = 18;

constexpr int TEAMCODE = 0;        // 5 bytes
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
