#pragma once
// The program-wide flag word and the state of the shown list.
#include <cstdint>

extern uint16_t FLAG;  // the FLAG* bits below; the list keys and the tools' options set them
constexpr uint16_t FLAGCHANGES = 0x04;   // values shown and sorted as current minus snapshot
constexpr uint16_t FLAGALL = 0x08;       // player lists over all teams
constexpr uint16_t FLAGPLAYOFFS = 0x10;  // statistics from the play-off blocks

extern int16_t SORTCNT;          // shown list kind: 0 players, 1 goalies, 2 teams
extern int16_t COLUMNCNT;        // shown page
extern int16_t SORTTYPE;         // sort column
extern int16_t SORTMODE;         // 0 descending, 1 ascending
extern int16_t PLAYERCURSORX;    // column under the column cursor
extern int16_t PLAYERCURSORY;    // cursor row on the list screen
extern int16_t PLAYERFIRSTLINE;  // entry shown on row 0
extern int16_t TEAM;             // team whose players are listed
extern int16_t TEAMCNT;          // position of TEAM in TEAMITABLE

// Resets the flag word and the list state to their start-up values (all 0).
void RESETLISTSTATE();
