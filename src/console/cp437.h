#pragma once
// The code page 437 glyphs of the PC text screen, as Unicode code points, so a UTF-8
// terminal shows the game's bytes (accented names, the glyphs of the control bytes)
// the way the PC did. The bytes themselves are never converted.
#include <cstdint>
#include <string>

namespace console {

// The glyph of screen byte b: 1-31 and 127 are pictures (U+263A for 1), 32-126 ASCII,
// 128-255 the accented letters, box drawing and symbols; 0 is a blank.
char32_t cp437Glyph(uint8_t b);

// The screen byte whose glyph is the code point c (typed non-ASCII letters), or -1.
int cp437Byte(char32_t c);

// Stored text as UTF-8: the upper half as its glyphs; bytes below 128, the control bytes
// too, stay what they are, for the caller to quote or escape.
std::string cp437ToUtf8(const std::string& cp437);

}  // namespace console
