#pragma once
// The list rows are printf format strings. They are filled by this small formatter instead
// of snprintf: it knows only what the rows use (%d, %s, %c and %%, with the '-' flag, a
// width and a precision) and no locale, and a row's format is taken apart once, when the
// program is compiled, so a page of rows costs a fraction of what snprintf costs.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct ROWARG {
  ROWARG(int v) : number(v) {}
  ROWARG(const char* s) : text(s) {}
  int number = 0;
  const char* text = nullptr;
};

// One piece of a format: a run of literal text, or a conversion.
struct ROWPIECE {
  char conversion = 0;  // 0 for literal text, else 'd', 's' or 'c'
  bool left = false;
  int16_t width = 0;
  int16_t precision = -1;
  const char* literal = nullptr;
  int16_t length = 0;
  int16_t lead = 0;  // blanks of the format right before a conversion, written with it
};

// A format taken apart into its pieces. A conversion the rows don't use ends the format.
struct ROWFORMAT {
  static constexpr int MAXPIECES = 48;
  static constexpr bool allBlanks(const ROWPIECE& piece) {
    for (int i = 0; i < piece.length; ++i)
      if (piece.literal[i] != ' ') return false;
    return true;
  }
  ROWPIECE pieces[MAXPIECES];
  int count = 0;

  constexpr ROWFORMAT(const char* format) {
    const char* p = format;
    while (*p && count < MAXPIECES) {
      ROWPIECE& piece = pieces[count];
      if (*p != '%' || p[1] == '%') {
        // Literal text up to the next conversion; "%%" stands for one percent sign.
        piece.literal = p;
        if (*p == '%') {
          piece.length = 1;
          p += 2;
        } else {
          while (p[piece.length] && p[piece.length] != '%') ++piece.length;
          p += piece.length;
        }
        ++count;
        continue;
      }
      ++p;
      if (*p == '-') {
        piece.left = true;
        ++p;
      }
      while (*p >= '0' && *p <= '9') piece.width = static_cast<int16_t>(piece.width * 10 + (*p++ - '0'));
      if (*p == '.') {
        ++p;
        piece.precision = 0;
        while (*p >= '0' && *p <= '9')
          piece.precision = static_cast<int16_t>(piece.precision * 10 + (*p++ - '0'));
      }
      if (*p != 'd' && *p != 's' && *p != 'c') break;
      piece.conversion = *p++;
      // The blanks between the values of a row (" %3d") go with the value that follows.
      if (count > 0 && !pieces[count - 1].conversion && pieces[count - 1].length <= 4 &&
          allBlanks(pieces[count - 1])) {
        piece.lead = pieces[count - 1].length;
        pieces[count - 1] = piece;
        pieces[count] = ROWPIECE{};
        continue;
      }
      ++count;
    }
  }
};

// Writes the formatted row into out (at most size - 1 bytes and a NUL, cutting a longer row
// as snprintf does); returns the length written.
size_t FORMATROW(char* out, size_t size, const ROWFORMAT& format, const ROWARG* args,
                 size_t count);
inline size_t FORMATROW(char* out, size_t size, const ROWFORMAT& format,
                        std::initializer_list<ROWARG> args) {
  return FORMATROW(out, size, format, args.begin(), args.size());
}
