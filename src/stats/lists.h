#pragma once
// The shown list and the team list: arrays of entries that name records, never copies.
#include <cstdint>

struct LISTENTRY {
  uint16_t RECORD;     // key.db offset of a player, or a team index
  int16_t LINENUMBER;  // 1-based position after sorting (the Cnt column)
};
constexpr uint16_t LISTEND = 0xFFFF;

// Room for every record of the largest key.db (64511 / 52 records) and the end marker,
// so no record that passes the filters is ever dropped.
constexpr int PLAYERITABLESIZE = 64511 / 52 + 2;
constexpr int TEAMITABLESIZE = 75;

extern LISTENTRY PLAYERITABLE[PLAYERITABLESIZE];  // the shown list; MAKEPLAYERLIST writes it
extern int16_t PLAYERLISTLINES;                   // its entries; MAKEPLAYERLIST writes it
extern LISTENTRY TEAMITABLE[TEAMITABLESIZE];      // the teams in order; MAKETEAMLIST writes it
extern int16_t TEAMLISTLINES;                     // its entries; MAKETEAMLIST writes it

void MAKETEAMLIST();
// The start-up state of the lists, the one place that sets it: FLAG clear, SORTTABLE's saved
// fields at their start values, the player list by name ascending with the column cursor on
// the position, the team list built and TEAM its first team.
void PREPARELISTS();
void MAKEPLAYERLIST(int16_t bothKinds);

int SORTFUNC1(const LISTENTRY* a, const LISTENTRY* b);  // player names
int SORTFUNC2(const LISTENTRY* a, const LISTENTRY* b);  // value of column SORTTYPE
int SORTFUNC3(const LISTENTRY* a, const LISTENTRY* b);  // team names

// The entry under the cursor (PLAYERFIRSTLINE + PLAYERCURSORY), or null when the cursor
// stands on no entry.
const LISTENTRY* CURSORENTRY();
