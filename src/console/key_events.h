#pragma once
// Key and mouse events of the Windows console as the program's key bytes and mouse
// events. An event is given in plain numbers (the console's virtual-key code, virtual-scan
// code, UTF-16 character and modifier flags; the mouse's buttons, flags and cell), so the
// mapping is the same data on every system and is tested on each.
#include <cstdint>

#include "console/mouse.h"

namespace console {

struct ConsoleKeyEvent {
  bool down = true;
  uint16_t virtualKey = 0;  // VK_UP, VK_F1, ...; 0 when the console knows none
  uint16_t scanCode = 0;    // the PC's scan code (72 Up, 80 Down, 59 F1)
  uint16_t character = 0;   // UTF-16; 0 for keys that type nothing
  uint32_t modifiers = 0;   // dwControlKeyState
};

// The console's modifier flags (dwControlKeyState).
constexpr uint32_t RIGHTALTPRESSED = 0x0001;
constexpr uint32_t LEFTALTPRESSED = 0x0002;
constexpr uint32_t RIGHTCTRLPRESSED = 0x0004;
constexpr uint32_t LEFTCTRLPRESSED = 0x0008;

// Writes the key bytes of the event to out and returns their number: 0 for an event that
// is no key of the program (a release, a modifier alone, Alt with a letter, an unknown
// key), 1 for a typed character, 2 for an extended key (0 and its PC scan code). As on
// Linux: Shift, Ctrl and Alt with a known key give the plain key, typed characters are
// their code page 437 byte, Enter is 13 (also from Ctrl+Enter's 10), Backspace 8 (also
// from 127), and Ctrl+Z, which suspends the editor on Linux, is ignored.
int consoleKeyBytes(const ConsoleKeyEvent& event, int out[2]);

struct ConsoleMouseEvent {
  uint32_t buttons = 0;  // dwButtonState: the buttons held; the wheel's turn in the high word
  uint32_t flags = 0;    // dwEventFlags
  int x = 0, y = 0;      // dwMousePosition: the cell of the screen buffer, 0-based
};

// The console's mouse flags (dwButtonState, dwEventFlags).
constexpr uint32_t FROMLEFT1STBUTTONPRESSED = 0x0001;
constexpr uint32_t MOUSEMOVED = 0x0001;
constexpr uint32_t DOUBLECLICK = 0x0002;
constexpr uint32_t MOUSEWHEELED = 0x0004;
constexpr uint32_t MOUSEHWHEELED = 0x0008;

// The program's mouse event of a console mouse event, at the buffer's cell 1-based: a press
// of the left button (the console reports a change of the buttons held, so *held keeps
// them from event to event) or a turn of the wheel. False for every other event: a
// release, a motion, another button, the horizontal wheel.
bool consoleMouseEvent(const ConsoleMouseEvent& event, uint32_t* held, MouseEvent* out);

}  // namespace console
