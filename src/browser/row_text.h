#pragma once
// A list row built piece by piece, each piece exactly as its printf conversion would make
// it. A page change draws 21 or 46 rows of a dozen numbers each, and a printf-style
// formatter costs several times what writing those rows into the screen does.
#include <cstring>

class RowText {
 public:
  static constexpr int ROOM = 255;  // as a 256-byte snprintf buffer: longer rows are cut

  // "%<width>d": right-aligned in width blanks, never cut.
  RowText& number(int value, int width) {
    // The usual case, a value that fills at most its width: digits written in place over
    // a run of blanks.
    if (value >= 0 && width >= 1 && width <= SLACK && length_ + width <= ROOM &&
        static_cast<unsigned>(value) < POWERSOFTEN[width]) {
      char* start = row_ + length_;
      std::memcpy(start, BLANKRUN, SLACK);
      char* p = start + width;
      unsigned v = static_cast<unsigned>(value);
      do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v);
      length_ += width;
      return *this;
    }
    return digits(value, 1, width);
  }
  // "%<n>.<n>d": at least n digits (n at most 20), zero-filled.
  RowText& zeroFilled(int value, int n) { return digits(value, n, n); }
  // "%-<width>.<precision>s" (width 0: "%.<precision>s"): the text up to its NUL, at most
  // precision bytes, filled with blanks to width.
  RowText& text(const char* s, int precision, int width = 0) {
    const int n = static_cast<int>(strnlen(s, static_cast<size_t>(precision)));
    put(s, n);
    return blanks(width - n);
  }
  RowText& ch(char c) {
    if (length_ < ROOM) row_[length_++] = c;
    return *this;
  }
  // Cut or filled with blanks to width: what "%-<width>.<width>s" makes of the row so far
  // (which holds no NUL).
  RowText& fitTo(int width) {
    if (length_ > width) length_ = width < 0 ? 0 : width;
    return blanks(width - length_);
  }
  RowText& blanks(int n) {
    if (n > 0 && n <= SLACK && length_ + n <= ROOM) {  // one run of blanks, stored whole
      std::memcpy(row_ + length_, BLANKRUN, SLACK);
      length_ += n;
      return *this;
    }
    for (; n > 0 && length_ < ROOM; --n) row_[length_++] = ' ';
    return *this;
  }
  const char* str() {
    row_[length_] = '\0';
    return row_;
  }

 private:
  RowText& put(const char* s, int n) {
    for (int i = 0; i < n && length_ < ROOM; ++i) row_[length_++] = s[i];
    return *this;
  }
  RowText& digits(int value, int minimum, int width) {
    char text[24];
    char* first = text + sizeof text;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
      *--first = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    while (text + sizeof text - first < minimum && first > text + 1) *--first = '0';
    if (value < 0) *--first = '-';
    const int n = static_cast<int>(text + sizeof text - first);
    blanks(width - n);
    return put(first, n);
  }

  // Behind the room, space for a whole run of blanks stored past the row's end.
  static constexpr int SLACK = 16;
  static constexpr char BLANKRUN[SLACK + 1] = "                ";
  static constexpr unsigned POWERSOFTEN[SLACK + 1] = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
      4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u, 4294967295u};

  char row_[ROOM + 1 + SLACK];
  int length_ = 0;
};
