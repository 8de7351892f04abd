#pragma once
// Waiting on something outside the program (the print command) with the keyboard live.
#include <cstdint>

// Waits up to milliseconds for Esc, showing the screen meanwhile. 1 when Esc was pressed
// (and taken); any other key pressed meanwhile is kept, in order, for the next GETKEY.
int16_t ESCWITHIN(int32_t milliseconds);

namespace console {
// For GETKEY: the oldest key kept by a wait, or -1.
int takeKeptKey();
}  // namespace console
