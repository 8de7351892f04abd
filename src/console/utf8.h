#pragma once
// UTF-8, as the terminal, the export and the import speak it: the game's own bytes are
// code page 437 (cp437.h), UTF-8 is only ever the text around them.
#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Appends code point c in UTF-8.
void appendUtf8(std::string* out, char32_t c);

// The length of the character whose first byte is lead: 1 to 4, or 0 when lead cannot
// begin one (a continuation byte, an overlong or out-of-range lead).
int utf8Length(unsigned char lead);

// Decodes the character at bytes[i] and moves i past it; -1 (i past the bytes taken) when
// it is malformed or cut short.
long decodeUtf8(std::string_view bytes, size_t& i);

}  // namespace console
