#pragma once
// How a PC text attribute (background x 16 + foreground) is shown on a terminal that has
// 16 colours, 8 colours or none (NO_COLOR). Pure data, so it is tested without a terminal.
#include <cstdint>

namespace console {

enum class ColourMode { MONOCHROME, COLOURS8, COLOURS16 };

// Curses colour numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, ...) order red and
// blue the other way round from the PC palette: bits 0 and 2 swap. Bit 3 (bright) stays.
int cursesColour(int dosColour);

struct CellStyle {
  int foreground = 7;  // curses colour numbers; unused in monochrome
  int background = 0;
  bool bold = false;
  bool dim = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle styleFor(uint8_t attr, ColourMode mode);

// The Windows console's attribute word for a PC text attribute. Its 16 colours are the
// PC's, bit for bit (blue 1, green 2, red 4, bright 8; the background in the high nibble).
// In monochrome the marks of styleFor become grey, white, reverse video and underline.
constexpr uint16_t CONSOLEUNDERSCORE = 0x8000;  // COMMON_LVB_UNDERSCORE
uint16_t consoleAttributes(uint8_t attr, bool monochrome);

// NO_COLOR set and not empty asks for monochrome.
bool noColourRequested(const char* noColorValue);

}  // namespace console
