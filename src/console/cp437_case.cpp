#include "console/cp437_case.h"

namespace console {

uint8_t cp437Lower(uint8_t b) {
  if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b - 'A' + 'a');
  switch (b) {
    case 128: return 135;  // Ç ç
    case 154: return 129;  // Ü ü
    case 144: return 130;  // É é
    case 142: return 132;  // Ä ä
    case 143: return 134;  // Å å
    case 146: return 145;  // Æ æ
    case 153: return 148;  // Ö ö
    case 165: return 164;  // Ñ ñ
    default: return b;
  }
}

bool cp437Contains(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t start = 0; start + part.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < part.size() && cp437Lower(static_cast<uint8_t>(text[start + i])) ==
                                  cp437Lower(static_cast<uint8_t>(part[i])))
      ++i;
    if (i == part.size()) return true;
  }
  return false;
}

}  // namespace console
