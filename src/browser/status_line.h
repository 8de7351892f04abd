#pragma once
// Row 3 of the list screen, which the list itself leaves empty: who is under the cursor,
// the player marked for a trade, unsaved changes and read-only mode; or, until the next
// key, a note of what the last command did (what was undone or redone).
#include <cstdint>
#include <string>

constexpr int16_t STATUSROW = 3;

// Draws the status line; markedPlayer is the key.db offset of the player marked for a
// trade, or -1.
void SHOWSTATUSLINE(int32_t markedPlayer);
// The note shown at the next SHOWSTATUSLINE in place of the entry under the cursor.
void STATUSNOTE(const std::string& text);
// Drops the note (a key was read).
void CLEARSTATUSNOTE();
