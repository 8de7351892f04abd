#include "import/cell_text.h"

#include <cctype>

#include "console/cp437.h"

namespace rinkimport {

namespace {

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool toCp437(const std::string& utf8, std::string* cp437, std::string* bad) {
  cp437->clear();
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > utf8.size()) {
      *bad = "a byte that is not UTF-8";
      return false;
    }
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char n = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        *bad = "a byte that is not UTF-8";
        return false;
      }
      c = (c << 6) | (n & 0x3F);
    }
    const std::string character = utf8.substr(i, static_cast<size_t>(length));
    i += static_cast<size_t>(length);
    if (c == 0) {
      *bad = "a NUL character";
      return false;
    }
    // ASCII (with the control bytes the export writes as they are) is its own byte.
    const int byte = c < 0x80 ? static_cast<int>(c) : console::cp437Byte(c);
    if (byte < 0) {
      *bad = "'" + character + "', which code page 437 lacks";
      return false;
    }
    cp437->push_back(static_cast<char>(byte));
  }
  return true;
}

bool parseScaled(const std::string& input, int decimals, int32_t* value) {
  const std::string s = trimmed(input);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t n = 0;
  int digits = 0, places = -1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && places < 0) {
      places = 0;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    if (places >= 0) {
      // Places beyond the scale must be zeros ("5.0" is a whole 5).
      if (places >= decimals) {
        if (c != '0') return false;
        ++digits;
        continue;
      }
      ++places;
    }
    n = n * 10 + (c - '0');
    if (n > 2147483647LL) return false;
    ++digits;
  }
  if (digits == 0) return false;
  for (int p = places < 0 ? 0 : places; p < decimals; ++p) {
    n *= 10;
    if (n > 2147483647LL) return false;
  }
  *value = static_cast<int32_t>(negative ? -n : n);
  return true;
}

bool parseInteger(const std::string& text, int32_t* value) { return parseScaled(text, 0, value); }

}  // namespace rinkimport
