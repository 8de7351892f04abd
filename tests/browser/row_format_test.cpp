// The row formatter against snprintf: every row format with values at their edges and at
// random, texts that fill, overflow or miss their widths, and rows cut at the buffer's end.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "browser/row_format.h"

namespace {

// A format and the kinds of its arguments in order: 'd' number, 's' text, 'c' character.
struct RowCase {
  const char* format;
  // One letter for each conversion that takes an argument. "%%" takes none and gets no letter, so
  // "100%% %d" has the kinds "d". Numbers and characters share one list and texts have another,
  // each read in the order of the letters.
  const char* kinds;
};

const RowCase ROWFORMATS[] = {
    {"%3d %s", "ds"},
    {"%3d %-3.3s %c %2.2d %s %s", "dscdss"},
    {"%3d %-3.3s %c %2.2d", "dscd"},
    {"%-35.35s %3d %3d %3d %3d %3d %3d %3d %3d %3d %4d ", "sdddddddddd"},
    {"%-16.16s  %c  %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d ", "scdddddddddddddd"},
    {"%-28.28s %3d %4d %4d %5d %3d %3d %2d %2d %2d %4d %5d", "sddddddddddd"},
    {"%-32.32s  %c  %3d %3d %3d %3d %3d %3d %3d %3d %3d %3d ", "scdddddddddd"},
    {"%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d", "sdddddddd"},
    {"%-36.36s %4d %4d %4d %4d %4d %4d %4d %4d ", "sdddddddd"},
    {"%-31.31s %4d %4d %4d %4d %4d %4d %4d %4d %4d ", "sddddddddd"},
    {"100%% %d", "d"},
};

// snprintf of the format, one conversion at a time, so each argument has its own type.
std::string printed(size_t size, const char* format, const std::vector<int>& numbers,
                    const std::vector<std::string>& texts) {
  std::string result;
  size_t ni = 0, ti = 0;
  for (const char* f = format; *f;) {
    if (*f != '%') {
      result += *f++;
      continue;
    }
    // From here to the letter d, c or s is one conversion with its flags, width and precision,
    // such as "%-3.3s". It goes to snprintf as a format of its own.
    const char* start = f++;
    if (*f == '%') {
      result += '%';
      ++f;
      continue;
    }
    while (*f && !std::strchr("dcs", *f)) ++f;
    const std::string one(start, static_cast<size_t>(f - start + 1));
    char piece[512];
    if (*f == 's')
      std::snprintf(piece, sizeof piece, one.c_str(), texts[ti++].c_str());
    else
      std::snprintf(piece, sizeof piece, one.c_str(), numbers[ni++]);
    result += piece;
    ++f;
  }
  // The row is built whole and cut afterwards, as snprintf would: size - 1 characters remain
  // beside the NUL, and a size of 0 gives nothing.
  return size ? result.substr(0, size - 1) : std::string();
}

std::string formatted(size_t size, const char* format, const char* kinds,
                      const std::vector<int>& numbers, const std::vector<std::string>& texts) {
  std::vector<ROWARG> args;
  size_t ni = 0, ti = 0;
  for (const char* k = kinds; *k; ++k) {
    if (*k == 's')
      args.emplace_back(texts[ti++].c_str());
    else
      args.emplace_back(numbers[ni++]);
  }
  // A size of 0 still gets one byte, so data() points at real storage. The '#' fill means that a
  // NUL found in the buffer was put there by FORMATROW.
  std::vector<char> out(size ? size : 1, '#');
  const size_t n = FORMATROW(out.data(), size, format, args.data(), args.size());
  std::string text = size ? std::string(out.data()) : std::string();
  // The expected result is the count of characters stored, not the uncut length that snprintf
  // returns.
  EXPECT_EQ(n, text.size());
  return text;
}

}  // namespace

TEST(RowFormat, AgreesWithSnprintfOnEveryRowFormat) {
  // The fixed seed repeats the same rows on every run, so a failure can be reproduced.
  std::mt19937 random(7);
  const int edges[] = {0, 1, -1, 9, 10, 99, 100, -99, -100, 999, 1000, -1000, 9999, 32767,
                       -32768, INT_MAX, INT_MIN};
  const std::string texts[] = {"", "A", "ALD", "ALDE", "Petr Bleentur",
                               "A name that runs far past every width of a row"};
  for (const RowCase& c : ROWFORMATS) {
    for (int round = 0; round < 300; ++round) {
      std::vector<int> numbers;
      std::vector<std::string> strings;
      for (const char* k = c.kinds; *k; ++k) {
        if (*k == 's') {
          strings.push_back(texts[random() % std::size(texts)]);
        } else if (*k == 'c') {
          numbers.push_back(" CDGLR"[random() % 6]);
        } else {
          // Every third round draws its numbers from the edges, the others from -1000 to 1000.
          numbers.push_back(round % 3 == 0 ? edges[random() % std::size(edges)]
                                           : static_cast<int>(random() % 2001) - 1000);
        }
      }
      // Nothing is cut at 256: even fourteen numbers of eleven characters (INT_MIN) fit with their
      // name and blanks. Cutting has its own test.
      ASSERT_EQ(formatted(256, c.format, c.kinds, numbers, strings),
                printed(256, c.format, numbers, strings))
          << c.format;
    }
  }
}

TEST(RowFormat, CutsAtTheBufferLikeSnprintf) {
  // Uncut, the row has 20 + 1 + 6 + 1 + 3 + 1 + 2 = 34 characters, so each size below cuts it.
  // Size 10 leaves "Alderwick", size 1 only the NUL.
  const std::vector<int> numbers = {1234, -5, 77};
  const std::vector<std::string> texts = {"Alderwick Otters"};
  for (size_t size : {0u, 1u, 2u, 5u, 10u, 30u}) {
    EXPECT_EQ(formatted(size, "%-20.20s %6d %3d %2.2d", "sddd", numbers, texts),
              printed(size, "%-20.20s %6d %3d %2.2d", numbers, texts))
        << size;
  }
}
