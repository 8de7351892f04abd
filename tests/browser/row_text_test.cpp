// RowText against snprintf: every piece the rows are built of, with values at their edges;
// random rows cut or filled to their cells as "%-35.35s" does; and a row long enough to be
// cut where a 256-byte snprintf buffer cuts it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <random>
#include <string>

#include "browser/row_text.h"

namespace {

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

TEST(RowText, PiecesAsTheirConversions) {
  const int values[] = {0, 1, -1, 7, 9, 10, 99, 100, -99, -100, 255, 999, 1000, -1000,
                        9999, 32767, -32768, INT_MAX, INT_MIN};
  for (int v : values) {
    for (int width = 0; width <= 12; ++width) {
      RowText row;
      EXPECT_EQ(row.number(v, width).str(), printed("%*d", width, v)) << v << " width " << width;
    }
    for (int n = 1; n <= 4; ++n) {
      RowText row;
      EXPECT_EQ(row.zeroFilled(v, n).str(), printed("%*.*d", n, n, v)) << v << " digits " << n;
    }
  }
  // A name field without its NUL, a short one, an empty one.
  const char full[16] = {'A', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
  for (const char* s : {full, "Li", "", "\xe9t\xe9"}) {
    for (int precision : {0, 3, 16, 35}) {
      if (s == full && precision > 16) continue;  // never past a field
      for (int width : {0, 3, 16, 35}) {
        RowText row;
        EXPECT_EQ(row.text(s, precision, width).str(), printed("%-*.*s", width, precision, s))
            << "precision " << precision << " width " << width;
      }
    }
  }
}

TEST(RowText, RandomRowsAsTheirFormats) {
  std::mt19937 rng(1993);
  for (int trial = 0; trial < 5000; ++trial) {
    const int a = static_cast<int>(rng() % 70000) - 35000, b = static_cast<int>(rng() % 2000) - 1000;
    const int c = static_cast<int>(rng() % 256);
    const char letter = static_cast<char>('A' + rng() % 26);
    const int cells = static_cast<int>(rng() % 50);
    RowText row;
    row.number(a, 3).ch(' ').text("BOSTON", 3, 3).ch(' ').ch(letter).ch(' ').zeroFilled(c, 2);
    row.ch(' ').text("Aaro", 16).ch(' ').text("Virtanen-Korhonen", 16);
    row.fitTo(cells).ch(' ').number(b, 3).ch(' ').number(a, 4).ch(' ');
    const std::string expectedPrefix =
        printed("%3d %-3.3s %c %2.2d %.*s %.*s", a, "BOSTON", letter, c, 16, "Aaro", 16,
                "Virtanen-Korhonen");
    EXPECT_EQ(row.str(), printed("%-*.*s %3d %4d ", cells, cells, expectedPrefix.c_str(), b, a));
    if (HasFailure()) return;
  }
}

TEST(RowText, CutWhereA256ByteBufferIs) {
  RowText row;
  for (int i = 0; i < 60; ++i) row.ch(' ').number(-1000 - i, 4);
  std::string expected;
  for (int i = 0; i < 60; ++i) expected += printed(" %4d", -1000 - i);
  EXPECT_EQ(row.str(), expected.substr(0, RowText::ROOM));
  row.blanks(10).text("more", 4);
  EXPECT_EQ(std::string(row.str()).size(), static_cast<size_t>(RowText::ROOM));
}

}  // namespace
