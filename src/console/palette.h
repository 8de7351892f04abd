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

// NO_COLOR set and not empty asks for monochrome.
bool noColourRequested(const char* noColorValue);

}  // namespace console
