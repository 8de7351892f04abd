// The Windows console's key events as key bytes, and its colours: plain data, so checked
// on every system (and again under Wine by the Windows build).
#include <gtest/gtest.h>

#include <vector>

#include "console/key_events.h"
#include "console/keys.h"
#include "console/palette.h"

namespace {

namespace k = console::keys;
using console::ConsoleKeyEvent;

// Feeds hand-made key events to consoleKeyBytes and attribute bytes to consoleAttributes, and
// compares the results with tables. This helper cuts the two-slot output to the count the call
// returns, so an ignored event gives an empty vector, a character one element, and an extended key
// two: 0 and then its code. The colour tests call consoleAttributes directly and need no helper.
std::vector<int> bytesOf(const ConsoleKeyEvent& e) {
  int out[2] = {-1, -1};
  const int n = console::consoleKeyBytes(e, out);
  return std::vector<int>(out, out + n);
}

// Bits of an event's control state, combined with | in the tables; AltGr arrives as LCTRL and RALT
// together.
constexpr uint32_t SHIFT = 0x0010, LCTRL = console::LEFTCTRLPRESSED, LALT = console::LEFTALTPRESSED,
                   RALT = console::RIGHTALTPRESSED, NUMLOCK = 0x0020, ENHANCED = 0x0100;

TEST(ConsoleKeys, EventsBecomeTheLinuxKeyBytes) {
  struct Case {
    const char* what;
    // In order: pressed, key code, scan code, character, control state. Keypad 8 has scan code 72
    // in both its rows: with NumLock the character '8' decides and one byte comes out, without it
    // the pair 0, UP.
    ConsoleKeyEvent event;
    // Characters beyond ASCII are expected as code page 437 bytes: 0x00E4 becomes 0x84.
    std::vector<int> bytes;
  } cases[] = {
      {"Up", {true, 0x26, 72, 0, ENHANCED}, {0, k::UP}},
      {"Down", {true, 0x28, 80, 0, ENHANCED}, {0, k::DOWN}},
      {"Left", {true, 0x25, 75, 0, 0}, {0, k::LEFT}},
      {"Right", {true, 0x27, 77, 0, 0}, {0, k::RIGHT}},
      {"PgUp", {true, 0x21, 73, 0, 0}, {0, k::PGUP}},
      {"PgDn", {true, 0x22, 81, 0, 0}, {0, k::PGDN}},
      {"Home", {true, 0x24, 71, 0, 0}, {0, k::HOME}},
      {"End", {true, 0x23, 79, 0, 0}, {0, k::END}},
      {"Insert", {true, 0x2D, 82, 0, 0}, {0, k::INS}},
      {"Delete", {true, 0x2E, 83, 0, 0}, {0, k::DEL}},
      {"F1", {true, 0x70, 59, 0, 0}, {0, k::F1}},
      {"F10", {true, 0x79, 68, 0, 0}, {0, k::F10}},
      {"F11 (scan code 87)", {true, 0x7A, 87, 0, 0}, {0, k::F11}},
      {"F12 (scan code 88)", {true, 0x7B, 88, 0, 0}, {0, k::F12}},
      {"Shift+Up", {true, 0x26, 72, 0, SHIFT}, {0, k::UP}},
      {"Ctrl+PgDn", {true, 0x22, 81, 0, LCTRL}, {0, k::PGDN}},
      {"Alt+F1", {true, 0x70, 59, 0, LALT}, {0, k::F1}},
      {"keypad 8 without NumLock", {true, 0x26, 72, 0, 0}, {0, k::UP}},
      {"keypad 8 with NumLock", {true, 0x68, 72, '8', NUMLOCK}, {'8'}},
      {"a scan code without a key code", {true, 0, 80, 0, 0}, {0, k::DOWN}},
      {"letter", {true, 0x41, 30, 'a', 0}, {'a'}},
      {"Shift+letter", {true, 0x41, 30, 'A', SHIFT}, {'A'}},
      {"Enter", {true, 0x0D, 28, '\r', 0}, {k::ENTER}},
      {"Ctrl+Enter", {true, 0x0D, 28, '\n', LCTRL}, {k::ENTER}},
      {"Backspace", {true, 0x08, 14, 8, 0}, {k::BACKSPACE}},
      {"Ctrl+Backspace", {true, 0x08, 14, 127, LCTRL}, {k::BACKSPACE}},
      {"Esc", {true, 0x1B, 1, 27, 0}, {k::ESC}},
      {"Esc as Wine reports it (no character)", {true, 0x1B, 1, 0, 0}, {k::ESC}},
      {"Alt+Esc (Esc twice in a terminal)", {true, 0x1B, 1, 27, LALT}, {k::ESC}},
      {"Tab", {true, 0x09, 15, '\t', 0}, {'\t'}},
      {"Ctrl+C", {true, 0x43, 46, 3, LCTRL}, {3}},
      {"an accented letter", {true, 0xDE, 40, 0x00E4, 0}, {0x84}},
      {"AltGr (Ctrl and right Alt)", {true, 0x51, 16, '@', LCTRL | RALT}, {'@'}},
      {"Alt+numpad character on Alt's release", {false, 0x12, 56, 0x00E9, 0}, {0x82}},
  };
  for (const Case& c : cases) EXPECT_EQ(bytesOf(c.event), c.bytes) << c.what;
}

// The euro row holds Ctrl and right Alt, as AltGr does, so its character alone rules it out.
// Ctrl+2 must give no byte at all, since a lone 0 would be taken for the start of an extended
// key's pair.
TEST(ConsoleKeys, EventsThatAreNoKeysAreIgnored) {
  const struct Case {
    const char* what;
    ConsoleKeyEvent event;
  } cases[] = {
      {"a release", {false, 0x41, 30, 'a', 0}},
      {"Shift alone", {true, 0x10, 42, 0, SHIFT}},
      {"Alt alone, released", {false, 0x12, 56, 0, 0}},
      {"Alt+letter", {true, 0x58, 45, 'x', LALT}},
      {"right Alt+letter", {true, 0x58, 45, 'x', RALT}},
      {"Ctrl+Z (suspends on Linux)", {true, 0x5A, 44, 26, LCTRL}},
      {"Ctrl+2 (NUL)", {true, 0x32, 3, 0, LCTRL}},
      {"an unknown key", {true, 0x5D, 93, 0, 0}},  // the menu key
      {"keypad 5 without NumLock", {true, 0x0C, 76, 0, 0}},
      {"Home as Wine reports it in tmux", {true, 0, 0, 0, 0}},
      {"a character beyond code page 437", {true, 0x45, 18, 0x20AC, LCTRL | RALT}},
      {"half of a surrogate pair", {true, 0, 0, 0xD83D, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(bytesOf(c.event).empty()) << c.what;
}

TEST(ConsoleColours, ThePcAttributeIsTheConsoleAttribute) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int attr = 0; attr < 256; ++attr)
    EXPECT_EQ(console::consoleAttributes(static_cast<uint8_t>(attr), false), attr) << attr;
}

// Without colour each mark needs a look of its own: 0x67 turns into black on grey (0x70), 0x02
// into bright white (0x0F), 0x50 into an underscore and 0x06 into dark grey (0x08), all different
// from a plain row's 0x07.
TEST(ConsoleColours, MonochromeKeepsEveryMarkVisible) {
  const struct Case {
    const char* what;
    uint8_t attr;
    uint16_t word;
  } cases[] = {
      {"a row", 0x07, 0x07},
      {"the cursor line (brown background)", 0x67, 0x70},
      {"the selected team (green)", 0x02, 0x0F},
      {"the magenta cursor cell", 0x50, 0x07 | console::CONSOLEUNDERSCORE},
      {"a day without games (brown)", 0x06, 0x08},
  };
  for (const Case& c : cases) EXPECT_EQ(console::consoleAttributes(c.attr, true), c.word) << c.what;
}

}  // namespace
