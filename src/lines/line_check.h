#pragma once
// The line check, and the roster as the line block sees it.
#include <cstdint>

void CHECKLINES(int16_t team);  // a team index, or -1 for every team
int16_t CHECKSAMES(const uint8_t* teamRecord, int16_t offset, int16_t count);

// The roster as the line block sees it. The key.db offset of the player in the roster
// slot that a line or scratch byte names, or -1 when the byte names no roster slot
// (NOPLAYER or any value above 27) or the slot is empty (word 0xFFFF).
int32_t ROSTERPLAYER(const uint8_t* teamRecord, uint8_t slotNumber);
// 1 when the roster slot number stands in one of the 8 scratch slots, else 0.
int16_t ISSCRATCHED(const uint8_t* teamRecord, uint8_t slotNumber);
