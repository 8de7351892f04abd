#pragma once
// Key bytes as the program reads them: ordinary keys are their byte, an extended key is
// 0 followed by its PC scan code.
namespace console::keys {

constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int EXTENDED = 0;
// Not a key: the terminal changed its size while the list waited (GETKEYORRESIZE only).
constexpr int RESIZED = -2;

// Scan codes (second byte of an extended key).
constexpr int F1 = 59;   // F1..F10 are 59..68
constexpr int F3 = 61;
constexpr int F10 = 68;
constexpr int HOME = 71;
constexpr int UP = 72;
constexpr int PGUP = 73;
constexpr int LEFT = 75;
constexpr int RIGHT = 77;
constexpr int END = 79;
constexpr int DOWN = 80;
constexpr int PGDN = 81;
constexpr int INS = 82;
constexpr int DEL = 83;
constexpr int F11 = 133;  // F11 and F12 came later than the others: their codes stand apart
constexpr int F12 = 134;
// No key: a mouse event (console/mouse.h), as GETEVENTKEY returns it.
constexpr int MOUSE = 240;

}  // namespace console::keys
