#pragma once
// The line block's constant tables and the line check.
#include <cstdint>

extern const char* const LINETEXT1[13];
extern const uint8_t LINEDATA1[53];

// LINEDATA1 holds LINELABELBYTES bytes per line, read through these fields.
constexpr int LINECOUNT = 13;
constexpr int LINELABELBYTES = 4;
constexpr int LINELABELCOLUMN = 0;  // screen column of the line's label
constexpr int LINELABELROW = 1;     // screen row of the label and the line's cells
constexpr int LINEPOSITIONS = 2;    // the line's slots in the line block
// The LINEDATA1 entry of a line (0 to 12).
inline const uint8_t* LINELABEL(int line) { return LINEDATA1 + LINELABELBYTES * line; }

void CHECKLINES(int16_t team);  // a team index, or -1 for every team
int16_t CHECKSAMES(const uint8_t* teamRecord, int16_t offset, int16_t count);

// The roster as the line block sees it. The key.db offset of the player in the roster
// slot that a line or scratch byte names, or -1 when the byte names no roster slot
// (NOPLAYER or any value above 27) or the slot is empty (word 0xFFFF).
int32_t ROSTERPLAYER(const uint8_t* teamRecord, uint8_t slotNumber);
// 1 when the roster slot number stands in one of the 8 scratch slots, else 0.
int16_t ISSCRATCHED(const uint8_t* teamRecord, uint8_t slotNumber);
