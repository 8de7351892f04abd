#include "browser/row_format.h"

#include <cstring>

namespace {

// The row being written: everything past the room is dropped, as snprintf cuts. The
// pieces are a few bytes each, so plain loops beat calls of memcpy and memset.
// A run of blanks is stored 16 at a time where the room allows, the tail past the run's
// end being overwritten by what follows.
constexpr int RUN = 16;
constexpr char BLANKS[RUN + 1] = "                ";

struct Out {
  char* p;
  char* limit;
  size_t room() const { return static_cast<size_t>(limit - p); }
  void put(const char* s, size_t n) {
    if (n > room()) n = room();
    if (n >= RUN) {
      std::memcpy(p, s, n);
    } else {
      for (size_t i = 0; i < n; ++i) p[i] = s[i];
    }
    p += n;
  }
  void pad(int n) {
    if (n <= 0) return;
    if (n <= RUN && room() >= RUN) {
      std::memcpy(p, BLANKS, RUN);
      p += n;
      return;
    }
    for (; n > 0 && p < limit; --n) *p++ = ' ';
  }
  // lead blanks and "%<width>d" of a value that fills at most its width: digits written in
  // place over a run of blanks. False when the value needs the general way.
  bool number(int value, int lead, int width) {
    static constexpr unsigned LIMITS[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
    const bool negative = value < 0;
    const int digits = width - (negative ? 1 : 0);  // room for the digits beside the sign
    unsigned v = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    if (digits < 1 || width > 9 || lead + width > RUN || v >= LIMITS[digits] || room() < RUN)
      return false;
    std::memcpy(p, BLANKS, RUN);
    char* digit = p + lead + width;
    do {
      *--digit = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    if (negative) *--digit = '-';
    p += lead + width;
    return true;
  }
};

// The digits of a number, at least `minimum` of them, and its sign, ending at `end`;
// returns where they start.
char* digitsOf(int value, int minimum, char* end, char* begin) {
  char* first = end;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  while (end - first < minimum && first > begin + 1) *--first = '0';
  if (value < 0) *--first = '-';
  return first;
}

}  // namespace

size_t FORMATROW(char* out, size_t size, const ROWFORMAT& format, const ROWARG* args,
                 size_t count) {
  if (size == 0) return 0;
  Out row{out, out + size - 1};
  const ROWARG* arg = args;
  const ROWARG* const end = args + count;
  const ROWARG none(0);
  for (int i = 0; i < format.count; ++i) {
    const ROWPIECE& piece = format.pieces[i];
    if (!piece.conversion) {
      row.put(piece.literal, static_cast<size_t>(piece.length));
      continue;
    }
    const ROWARG& value = arg != end ? *arg++ : none;
    if (piece.conversion == 'd' && !piece.left && piece.precision < 0 &&
        row.number(value.number, piece.lead, piece.width))
      continue;
    row.pad(piece.lead);
    char buffer[40];
    const char* text;
    size_t n;
    if (piece.conversion == 'd') {
      text = digitsOf(value.number, piece.precision < 0 ? 1 : piece.precision,
                      buffer + sizeof buffer, buffer);
      n = static_cast<size_t>(buffer + sizeof buffer - text);
    } else if (piece.conversion == 'c') {
      buffer[0] = static_cast<char>(value.number);
      text = buffer;
      n = 1;
    } else {
      text = value.text ? value.text : "";
      n = piece.precision < 0 ? std::strlen(text)
                              : strnlen(text, static_cast<size_t>(piece.precision));
    }
    const int fill = piece.width - static_cast<int>(n);
    if (!piece.left) row.pad(fill);
    row.put(text, n);
    if (piece.left) row.pad(fill);
  }
  *row.p = '\0';
  return static_cast<size_t>(row.p - out);
}
