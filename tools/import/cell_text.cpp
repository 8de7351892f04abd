/*
 * Turns the text of one cell into code page 437 bytes or into a 32-bit integer scaled by a fixed
 * number of decimal places. Both conversions return false for text they refuse; the number reader
 * writes *value only on success, while the text reader may leave the characters before the bad one
 * in *cp437. Whole numbers go through the same reader as decimals, with no places.
 */
#include "import/cell_text.h"

#include <cctype>

#include "console/cp437.h"
#include "console/utf8.h"
#include "console/visible_text.h"

namespace rinkimport {

namespace {

// Strips spaces and tabs at the two ends only. Blank text comes back empty, which parseScaled then
// refuses for want of a digit.
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool toCp437(const std::string& utf8, std::string* cp437, std::string* bad) {
  cp437->clear();
  size_t position = 0;  // of the character, counted from 1, for the message
  for (size_t i = 0; i < utf8.size();) {
    ++position;
    const size_t start = i;
    // decodeUtf8 moves i past the character, so the bytes from start to i are the ones a message
    // quotes.
    const long c = console::decodeUtf8(utf8, i);
    if (c < 0) {
      *bad = "a byte that is not UTF-8";
      return false;
    }
    const std::string character = utf8.substr(start, i - start);
    if (c == 0) {
      *bad = "a NUL character";
      return false;
    }
    // A control character in a name would reach every terminal that shows it (the editor
    // cannot type one either).
    if (c < 0x20 || c == 0x7F) {
      *bad = "a control character, " + console::visibleText(character) + ", at character " + std::to_string(position);
      return false;
    }
    // ASCII is its own byte.
    const int byte = c < 0x80 ? static_cast<int>(c) : console::cp437Byte(static_cast<char32_t>(c));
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
    // Tested after each digit, so the 64-bit n cannot overflow however long the input is.
    if (n > 2147483647LL) return false;
    ++digits;
  }
  // A lone sign, a lone point or an empty cell gets this far without a digit.
  if (digits == 0) return false;
  // Places not written count as zeros: "33" with 1 place leaves the loop as 33 and becomes 330,
  // while "33.4" is 334 already.
  for (int p = places < 0 ? 0 : places; p < decimals; ++p) {
    n *= 10;
    if (n > 2147483647LL) return false;
  }
  *value = static_cast<int32_t>(negative ? -n : n);
  return true;
}

bool parseInteger(const std::string& text, int32_t* value) { return parseScaled(text, 0, value); }

}  // namespace rinkimport
