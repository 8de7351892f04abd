#include "console/palette.h"

namespace console {

int cursesColour(int dosColour) {
  int c = dosColour & 0x0F;
  return (c & 0x0A) | ((c & 1) << 2) | ((c & 4) >> 2);
}

CellStyle styleFor(uint8_t attr, ColourMode mode) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x0F;
  CellStyle s;
  switch (mode) {
    case ColourMode::COLOURS16:
      s.foreground = cursesColour(fg);
      s.background = cursesColour(bg);
      break;
    case ColourMode::COLOURS8:
      s.foreground = cursesColour(fg & 7);
      s.background = cursesColour(bg & 7);
      s.bold = fg >= 8;
      break;
    case ColourMode::MONOCHROME:
      // Every mark the screens make with colour keeps a visible form: the cursor line
      // (brown background) in reverse video, the magenta cursor cells underlined, green
      // (the selected team) and the bright marks in bold, brown text (days without games) dim.
      if ((bg & 7) == 5)
        s.underline = true;
      else if ((bg & 7) != 0)
        s.reverse = true;
      if ((fg & 7) == 2 || fg >= 8) s.bold = true;
      if (fg == 6) s.dim = true;
      break;
  }
  return s;
}

uint16_t consoleAttributes(uint8_t attr, bool monochrome) {
  if (!monochrome) return attr;
  const CellStyle s = styleFor(attr, ColourMode::MONOCHROME);
  const uint16_t text = s.bold ? 0x0F : s.dim ? 0x08 : 0x07;
  uint16_t word = s.reverse ? static_cast<uint16_t>((text & 0x08) | 0x70) : text;
  if (s.underline) word |= CONSOLEUNDERSCORE;
  return word;
}

bool noColourRequested(const char* value) { return value && *value; }

}  // namespace console
