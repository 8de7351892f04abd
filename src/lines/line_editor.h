#pragma once
// The line editor screen.
#include <cstdint>

extern int16_t LEDITX;     // the player cursor's grid column; the line editor's keys move it
extern int16_t LEDITY;     // the player cursor's grid row; the line editor's keys move it
extern int16_t LEDITMODE;  // 0 the player cursor is active, 1 the line cursor; Space switches
// The player grid: the team's list filled down three columns of ROWS rows. It holds at
// most 30 players (rows 3 to 12 of the screen); a longer list shows its first 30.
constexpr int16_t GRIDCOLUMNS = 3;
constexpr int16_t GRIDMAXROWS = 10;
struct LINEGRID {
  int16_t ROWS;    // rows per column: (n + 2) / 3, at most 10
  int16_t SHOWN;   // entries that stand in the grid: n, at most 30
  uint8_t OCCUPIED[GRIDCOLUMNS][GRIDMAXROWS];
};
// 1 when the grid cell holds a list entry; cells off the grid are unoccupied.
int16_t GRIDOCCUPIED(const LINEGRID& grid, int16_t column, int16_t row);

// What a line cell shows for the slot byte of team record teamRecord: the player standing
// there (key.db offset, ROSTERPLAYER) or -1, and the cell's text: " ? " for an empty
// position, "!! " for a byte that names no rostered player (BROKEN), else the jersey number
// and position letter ("12C").
struct LINECELL {
  int32_t PLAYER;
  bool BROKEN;
  char TEXT[8];
};
LINECELL LINECELLOF(const uint8_t* teamRecord, uint8_t slotNumber);

void LINEEDITOR();
// Rebuilds PLAYERITABLE with the players of TEAM by jersey number and marks the grid cells.
void LINEEDITLIST(LINEGRID* grid);
// Draws the whole editor screen; lineCursor is an entry of LINEDATA2.
void LINETEAMS(int16_t lineCursor);
