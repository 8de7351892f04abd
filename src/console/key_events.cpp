#include "console/key_events.h"

#include "console/cp437.h"
#include "console/keys.h"

namespace console {

namespace {

// The console's virtual-key codes of the program's extended keys, with their scan codes.
struct ExtendedKey {
  uint16_t virtualKey;
  int scanCode;
};
constexpr ExtendedKey EXTENDEDKEYS[] = {
    {0x24, keys::HOME}, {0x26, keys::UP},   {0x21, keys::PGUP}, {0x25, keys::LEFT},
    {0x27, keys::RIGHT}, {0x23, keys::END}, {0x28, keys::DOWN}, {0x22, keys::PGDN},
    {0x2D, keys::INS},  {0x2E, keys::DEL},  {0x7A, keys::F11},  {0x7B, keys::F12},
};
constexpr uint16_t VKF1 = 0x70, VKF10 = 0x79, VKMENU = 0x12;

// Keys whose byte does not depend on the character the console reports with them: Wine's
// console gives Esc no character, and Alt+Esc (Esc twice, from a terminal) the Alt flag.
struct PlainKey {
  uint16_t virtualKey;
  int byte;
};
constexpr PlainKey PLAINKEYS[] = {
    {0x1B, keys::ESC}, {0x0D, keys::ENTER}, {0x08, keys::BACKSPACE}, {0x09, '\t'},
};

// The scan code of a known extended key, by its virtual-key code (the console of Wine
// reports some keys with no scan code) or else by its scan code; 0 for none.
int extendedScanCode(const ConsoleKeyEvent& e) {
  if (e.virtualKey >= VKF1 && e.virtualKey <= VKF10) return keys::F1 + (e.virtualKey - VKF1);
  for (const ExtendedKey& k : EXTENDEDKEYS)
    if (k.virtualKey == e.virtualKey) return k.scanCode;
  // Without a virtual-key code, a scan code of the PC's cursor block or of F1-F10 (F11
  // and F12 have other scan codes than the program's second bytes: 87 and 88).
  if (e.virtualKey == 0 && e.character == 0) {
    const int s = e.scanCode;
    if ((s >= keys::F1 && s <= keys::F10) || (s >= keys::HOME && s <= keys::DEL && s != 74 && s != 76 && s != 78))
      return s;
  }
  return 0;
}

// The key byte of a typed character, or -1 when it is none.
int characterByte(uint16_t c) {
  if (c == '\r' || c == '\n') return keys::ENTER;
  if (c == 127 || c == 8) return keys::BACKSPACE;
  if (c == 0 || c == 26) return -1;  // a lone 0 would read as the start of an extended key
  if (c < 128) return c;
  if (c >= 0xD800 && c <= 0xDFFF) return -1;  // half of a character beyond code page 437
  return cp437Byte(static_cast<char32_t>(c));
}

}  // namespace

bool consoleMouseEvent(const ConsoleMouseEvent& e, uint32_t* held, MouseEvent* out) {
  const uint32_t before = *held;
  *held = e.buttons & 0xFFFF;  // with the wheel, the high word is its turn
  if (e.x < 0 || e.y < 0 || e.x >= INT16_MAX || e.y >= INT16_MAX) return false;
  MouseAction action;
  if (e.flags & MOUSEHWHEELED) {
    return false;
  } else if (e.flags & MOUSEWHEELED) {
    const int16_t turn = static_cast<int16_t>(e.buttons >> 16);
    if (turn == 0) return false;
    action = turn > 0 ? MouseAction::WHEELUP : MouseAction::WHEELDOWN;
  } else if (e.flags & MOUSEMOVED) {
    return false;
  } else {
    // A press of the left button; the second press of a double click comes as DOUBLECLICK.
    const bool left = e.buttons & FROMLEFT1STBUTTONPRESSED;
    if (!left || ((before & FROMLEFT1STBUTTONPRESSED) && !(e.flags & DOUBLECLICK))) return false;
    action = MouseAction::CLICK;
  }
  *out = MouseEvent{action, static_cast<int16_t>(e.x + 1), static_cast<int16_t>(e.y + 1)};
  return true;
}

int consoleKeyBytes(const ConsoleKeyEvent& e, int out[2]) {
  // A character typed as Alt and digits on the numeric keypad arrives with Alt's release.
  if (!e.down) {
    if (e.virtualKey != VKMENU || e.character == 0) return 0;
    const int b = characterByte(e.character);
    if (b < 0) return 0;
    out[0] = b;
    return 1;
  }
  if (const int scan = extendedScanCode(e)) {
    out[0] = keys::EXTENDED;
    out[1] = scan;
    return 2;
  }
  for (const PlainKey& k : PLAINKEYS)
    if (k.virtualKey == e.virtualKey) {
      out[0] = k.byte;
      return 1;
    }
  const bool alt = e.modifiers & (LEFTALTPRESSED | RIGHTALTPRESSED);
  const bool ctrl = e.modifiers & (LEFTCTRLPRESSED | RIGHTCTRLPRESSED);
  // Alt with a letter is ignored; AltGr (reported as Ctrl and Alt) types characters.
  if (alt && !ctrl) return 0;
  const int b = characterByte(e.character);
  if (b < 0) return 0;
  out[0] = b;
  return 1;
}

}  // namespace console
