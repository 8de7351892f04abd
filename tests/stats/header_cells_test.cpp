// The columns of the header lines: every abbreviation of every page is the column it names,
// the columns without cells (points, the percentages) included, and nothing else is one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "stats/columns.h"
#include "stats/header_cells.h"

namespace {

// Where the name of a column appears in a header, read from the header itself: the cell x.
int at(int16_t kind, int16_t page, const std::string& abbreviation, int occurrence = 0) {
  const std::string header = SORTTABLE[kind].HEADERS[page];
  size_t from = 0;
  for (;;) {
    const size_t x = header.find(" " + abbreviation + " ", from);
    if (x == std::string::npos) return -1;
    if (occurrence-- == 0) return static_cast<int>(x) + 1;
    from = x + 1;
  }
}

TEST(HeaderCells, EachAbbreviationIsItsColumn) {
  struct Case {
    int16_t kind, page;
    const char* abbreviation;
    int occurrence;
    int16_t column;
  } cases[] = {
      {KINDPLAYERS, 0, "Name", 0, PLAYERCOLNAME},
      {KINDPLAYERS, 0, "PT", 0, PLAYERCOLPOINTS},  // computed: no cells of its own
      {KINDPLAYERS, 0, "SHT", 0, PLAYERCOLSHOTS},
      {KINDPLAYERS, 0, "PCT", 0, PLAYERCOLSHOOTINGPERCENTAGE},
      {KINDPLAYERS, 1, "SHT", 0, PLAYERCOLSHOOTS},  // the same letters, another page
      {KINDPLAYERS, 1, "T", 0, PLAYERCOLTEAM},      // shown on every page
      {KINDPLAYERS, 1, "No", 0, PLAYERCOLJERSEYNUMBER},
      {KINDPLAYERS, 1, "FAC", 0, PLAYERCOLFACEOFFS},
      {KINDGOALIES, 0, "T", 0, GOALIECOLTEAM},
      {KINDGOALIES, 0, "T", 1, GOALIECOLTIES},  // two T on one page
      {KINDGOALIES, 0, "GAA", 0, GOALIECOLGOALSAGAINSTAVERAGE},
      {KINDGOALIES, 0, "PCT", 0, GOALIECOLPERCENTAGEOFSAVES},
      {KINDGOALIES, 1, "HND", 0, GOALIECOLGLOVEHAND},
      {KINDTEAMS, 0, "PT", 0, TEAMCOLPOINTS},
      {KINDTEAMS, 0, "GD", 0, TEAMCOLGOALDIFFERENCE},
      {KINDTEAMS, 1, "Name", 0, TEAMCOLNAME},
      {KINDTEAMS, 1, "PCT", 0, TEAMCOLPENALTYKILLINGPERCENTAGE},  // two computed PCT, in order
      {KINDTEAMS, 1, "PCT", 1, TEAMCOLPOWERPLAYPERCENTAGE},
      {KINDTEAMS, 1, "AVG", 0, TEAMCOLAVERAGEPENALTYMINUTESPERGAME},
      {KINDTEAMS, 2, "GOAL", 0, TEAMCOLGOALTENDING},
      {KINDTEAMS, 2, "ALL", 0, -1},  // "over all" is never sorted by
      {KINDTEAMS, 0, "Cnt", 0, -1},
  };
  for (const Case& c : cases) {
    const int x = c.abbreviation == std::string("Cnt") ? 0 : at(c.kind, c.page, c.abbreviation, c.occurrence);
    ASSERT_GE(x, 0) << c.abbreviation;
    const int length = static_cast<int>(std::string(c.abbreviation).size());
    for (int cell = x; cell < x + length; ++cell)
      EXPECT_EQ(HEADERCOLUMNAT(c.kind, c.page, cell), c.column) << c.kind << "/" << c.page << " " << c.abbreviation;
    int first = -1, last = -1;
    if (c.column >= 0) {
      ASSERT_TRUE(HEADERCELLS(c.kind, c.page, c.column, &first, &last)) << c.abbreviation;
      EXPECT_EQ(first, x);
      EXPECT_EQ(last, x + length - 1);
    }
  }
}

// Every cell of every header: a blank is no column; a letter is the column whose
// abbreviation it is part of; each column of a page is there exactly once.
TEST(HeaderCells, EveryPageShowsEachOfItsColumnsOnce) {
  for (int16_t kind = 0; kind < 3; ++kind)
    for (int16_t page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " page " + std::to_string(page));
      const std::string header = SORTTABLE[kind].HEADERS[page];
      std::multiset<int> words;  // the column of each word, once per word
      int16_t previous = -1;
      for (int x = 0; x < static_cast<int>(header.size()); ++x) {
        const int16_t column = HEADERCOLUMNAT(kind, page, x);
        if (header[x] == ' ') {
          EXPECT_EQ(column, -1) << x;
          previous = -1;
          continue;
        }
        if (column >= 0) {
          size_t start = header.rfind(' ', x) + 1, end = header.find(' ', x);
          EXPECT_EQ(header.substr(start, end - start), COLUMNHEADER(kind, column)) << x;
          if (column != previous) words.insert(column);
        }
        previous = column;
      }
      for (int16_t c = 0; c < SORTTABLE[kind].COLUMNCOUNT; ++c) {
        const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[c];
        if (d.PAGE == page) EXPECT_EQ(words.count(c), 1u) << "column " << c << " " << COLUMNHEADER(kind, c);
        else EXPECT_LE(words.count(c), 1u) << "column " << c;
      }
      EXPECT_EQ(HEADERCOLUMNAT(kind, page, -1), -1);
      EXPECT_EQ(HEADERCOLUMNAT(kind, page, 77), -1);
    }
  EXPECT_EQ(HEADERCOLUMNAT(KINDPLAYERS, 2, 5), -1);  // no such page
  EXPECT_EQ(HEADERCOLUMNAT(3, 0, 5), -1);
}

}  // namespace
