/*
 * Converts between code points and UTF-8 bytes; decoding takes the length from the lead byte, then
 * folds in six bits per continuation byte.
 */
#include "console/utf8.h"

namespace console {

void appendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes 0xC3 0xA9: its top bits are 3, its low six bits 0x29.
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

int utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

long decodeUtf8(std::string_view bytes, size_t& i) {
  // Needs i < bytes.size() on entry.
  const int length = utf8Length(static_cast<unsigned char>(bytes[i++]));
  if (length == 0) return -1;
  long c = static_cast<unsigned char>(bytes[i - 1]);
  if (length == 1) return c;
  // Strips the length marker from the lead: for length 3 the mask is 0x3F >> 2 = 0x0F.
  c &= 0x3F >> (length - 1);
  for (int k = 1; k < length; ++k) {
    // A byte that fails here is not consumed, so i is left on it and the next call can start
    // there.
    if (i >= bytes.size() || (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
  }
  return c;
}

}  // namespace console
