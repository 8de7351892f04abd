// The terminal's tables: CP437 glyphs and the mapping of PC colours to curses colours.
#include <gtest/gtest.h>

#include "console/cp437.h"
#include "console/palette.h"

namespace {

using console::CellStyle;
using console::ColourMode;

TEST(Cp437, KnownGlyphs) {
  // Samples both halves of the table and its edges. Control bytes have pictures, except 0, which
  // shows as a blank like the space.
  struct Case {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},     {0x01, U'\u263A'}, {0x0A, U'\u25D9'}, {0x1F, U'\u25BC'}, {0x20, U' '},
      {'A', U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x84, U'\u00E4'},
      {0x94, U'\u00F6'}, {0x9A, U'\u00DC'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::cp437Glyph(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, TypedLettersFindTheirBytes) {
  // The way there and back must return the same byte, so no glyph of the upper half may occur
  // twice or be found first among the lower bytes. 0xFF, the no-break space, must not come back as
  // an ordinary space.
  for (int b = 128; b < 256; ++b)
    EXPECT_EQ(console::cp437Byte(console::cp437Glyph(static_cast<uint8_t>(b))), b) << b;
  EXPECT_EQ(console::cp437Byte(U'a'), 'a');
  EXPECT_EQ(console::cp437Byte(U'\u00E4'), 0x84);
  EXPECT_EQ(console::cp437Byte(U'\u263A'), -1);  // pictures of control bytes are not typed
  EXPECT_EQ(console::cp437Byte(U'\u20AC'), -1);  // no euro sign on the PC
  EXPECT_EQ(console::cp437Byte(U'\t'), -1);
}

TEST(Palette, PcColoursSwapRedAndBlue) {
  // The PC has blue in bit 0 and red in bit 2; curses has them the other way round. Swapping the
  // two bits turns 1 into 4 and 3 into 6, while 2 and 5 stay. Bit 3, the bright bit, is kept, so 9
  // becomes 12.
  const int curses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(console::cursesColour(dos), curses[dos]) << dos;
}

TEST(Palette, Styles) {
  auto style = [](int fg, int bg, bool bold = false, bool dim = false, bool reverse = false,
                  bool underline = false) {
    CellStyle s;
    s.foreground = fg;
    s.background = bg;
    s.bold = bold;
    s.dim = dim;
    s.reverse = reverse;
    s.underline = underline;
    return s;
  };
  // With 16 colours both halves are converted: 0x19 is foreground 9 to 12 and background 1 to 4.
  // With 8 colours a bright foreground becomes bold, so 12 gives red 1 in bold. Monochrome keeps 7
  // on 0 and tells cells apart by attributes: background 6 is reverse, background 5 underline,
  // foreground 6 dim, foregrounds 2 and 12 bold.
  struct Case {
    uint8_t attr;
    ColourMode mode;
    CellStyle expected;
  } cases[] = {
      {0x07, ColourMode::COLOURS16, style(7, 0)},
      {0x67, ColourMode::COLOURS16, style(7, 3)},    // the cursor line: brown background
      {0x50, ColourMode::COLOURS16, style(0, 5)},    // the column cursor cell
      {0x0C, ColourMode::COLOURS16, style(9, 0)},    // light red: bright curses red
      {0x19, ColourMode::COLOURS16, style(12, 4)},   // light blue on blue
      {0xC1, ColourMode::COLOURS16, style(4, 9)},    // bright background kept
      {0x0C, ColourMode::COLOURS8, style(1, 0, true)},
      {0x62, ColourMode::COLOURS8, style(2, 3)},
      {0xC1, ColourMode::COLOURS8, style(4, 1)},     // bit 3 of the background dropped
      {0x07, ColourMode::MONOCHROME, style(7, 0)},
      {0x67, ColourMode::MONOCHROME, style(7, 0, false, false, true)},
      {0x62, ColourMode::MONOCHROME, style(7, 0, true, false, true)},
      {0x02, ColourMode::MONOCHROME, style(7, 0, true)},
      {0x50, ColourMode::MONOCHROME, style(7, 0, false, false, false, true)},
      {0x0C, ColourMode::MONOCHROME, style(7, 0, true)},
      {0x06, ColourMode::MONOCHROME, style(7, 0, false, true)},
  };
  for (const Case& c : cases) {
    CellStyle got = console::styleFor(c.attr, c.mode);
    // The int casts make the values print as numbers. std::hex stays in force for the whole
    // message, so colour 12 reads as c.
    EXPECT_EQ(got, c.expected) << "attr " << std::hex << int(c.attr) << " mode " << int(c.mode)
                               << ": fg " << got.foreground << " bg " << got.background
                               << " bold " << got.bold << " dim " << got.dim << " reverse "
                               << got.reverse << " underline " << got.underline;
  }
}

TEST(Palette, NoColorMeansSetAndNotEmpty) {
  // Null stands for a variable that is not set. Any text that is not empty counts as a request,
  // even "0".
  EXPECT_FALSE(console::noColourRequested(nullptr));
  EXPECT_FALSE(console::noColourRequested(""));
  EXPECT_TRUE(console::noColourRequested("1"));
  EXPECT_TRUE(console::noColourRequested("0"));
}

}  // namespace
