#pragma once
// Case folding of code page 437 text: ASCII letters and the accented capitals that the code
// page has (Ç Ü É Ä Å Æ Ö Ñ) fold to their small letters.
#include <cstdint>
#include <string_view>

namespace console {

uint8_t cp437Lower(uint8_t b);

// Whether text contains part, compared case-insensitively with cp437Lower.
bool cp437Contains(std::string_view text, std::string_view part);

}  // namespace console
