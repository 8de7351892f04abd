// The column tables: the two tables of a kind agree, the selectable columns are the
// intended ones, and every numeric column stands under its abbreviation in the header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/columns.h"
#include "stats/state.h"

namespace {

// Limits of 0 and 0 mean that the column cannot be selected; one real limit is enough, as with a
// range from 0 to 999.
bool selectable(const SORTCOLUMN& d) { return !(d.MINIMUM == 0 && d.MAXIMUM == 0); }
// Offsets 100 to 105 stand for computed values, not places in a block, so the play-off shift must
// leave them alone.
bool computed(const SORTCOLUMN& d) { return d.OFFSET >= 100 && d.OFFSET <= 105; }

TEST(ColumnTables, SelectableColumnsAreTheIntendedOnes) {
  // One row for each kind, in the order players, goalies, teams; the regular and the play-off
  // table are both held to it.
  const std::vector<std::vector<int>> expected = {
      {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28},
      {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
      {0, 1, 3, 4, 5, 6, 7, 9, 10, 12, 13, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25},
  };
  for (int kind = 0; kind < 3; ++kind) {
    for (const SORTCOLUMN* table : {SORTTABLE[kind].REGULARCOLUMNS, SORTTABLE[kind].PLAYOFFCOLUMNS}) {
      std::vector<int> got;
      for (int c = 0; c < COLUMNROWS(kind); ++c)
        if (selectable(table[c])) got.push_back(c);
      EXPECT_EQ(got, expected[kind]) << "kind " << kind;
      for (int c = 0; c < COLUMNROWS(kind); ++c) {
        if (!selectable(table[c]) && !(kind < 2 && c == 0)) {  // "team" keeps its cells
          EXPECT_TRUE(table[c].FIRSTX == 0 && table[c].LASTX == 0) << kind << "/" << c;
        }
      }
    }
  }
}

TEST(ColumnTables, PlayoffTablesDifferOnlyInTheBlockOffset) {
  // How far the play-off value lies behind the regular one, by kind. A statistic at offset 14 in
  // the goalies' regular table must stand at 14 + 22 = 36 in the play-off table.
  const int block[3] = {18, 22, 18};
  for (int kind = 0; kind < 3; ++kind) {
    const SORTCOLUMN* reg = SORTTABLE[kind].REGULARCOLUMNS;
    const SORTCOLUMN* po = SORTTABLE[kind].PLAYOFFCOLUMNS;
    for (int c = 0; c < COLUMNROWS(kind); ++c) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " column " + std::to_string(c));
      const bool statistic = !computed(reg[c]) && reg[c].DIFFERENCED == 1;
      EXPECT_EQ(po[c].OFFSET, reg[c].OFFSET + (statistic ? block[kind] : 0));
      // The other fields must be equal, so a change to one table has to be made in its twin too.
      // The header test below relies on this and reads the regular tables only.
      EXPECT_EQ(po[c].SOURCE, reg[c].SOURCE);
      EXPECT_EQ(po[c].VALUETYPE, reg[c].VALUETYPE);
      EXPECT_EQ(po[c].DIFFERENCED, reg[c].DIFFERENCED);
      EXPECT_EQ(po[c].MINIMUM, reg[c].MINIMUM);
      EXPECT_EQ(po[c].MAXIMUM, reg[c].MAXIMUM);
      EXPECT_EQ(po[c].FIRSTX, reg[c].FIRSTX);
      EXPECT_EQ(po[c].LASTX, reg[c].LASTX);
      EXPECT_EQ(po[c].PAGE, reg[c].PAGE);
      // Statistics compare as changes; ratings, names and letters never do.
      EXPECT_EQ(reg[c].DIFFERENCED == 1, reg[c].SOURCE == SOURCESEASON || (kind == 2 && c > 0 && reg[c].PAGE < 2));
    }
  }
  // The goalie's play-off goals allowed is the word the goalie row shows there.
  EXPECT_EQ(SORTGOALIESPO[6].OFFSET, 36);
  // The loop compares the tables only with each other and would miss an error made in both; these
  // fixed offsets catch it.
  EXPECT_EQ(SORTTEAMSPO[1].OFFSET, 58);
}

TEST(ColumnTables, NumericValuesEndUnderTheirAbbreviation) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int c = 0; c < COLUMNROWS(kind); ++c) {
      const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[c];
      if (d.FIRSTX == 0 && d.LASTX == 0) continue;
      const std::string header = SORTTABLE[kind].HEADERS[d.PAGE];
      const std::string abbr = COLUMNHEADER(kind, static_cast<int16_t>(c));
      SCOPED_TRACE("kind " + std::to_string(kind) + " column " + std::to_string(c) + " " + abbr);
      // Cells are numbered 0 to 76. The assertions stop the whole test at the first bad column,
      // because the lines below index the header by LASTX.
      ASSERT_EQ(header.size(), 77u);
      ASSERT_LE(d.LASTX, 76);
      if (d.VALUETYPE == TYPETEXT || d.FIRSTX == d.LASTX) {
        // Texts and letters: the abbreviation overlaps the cells.
        const size_t at = header.find(" " + abbr + " ", d.FIRSTX >= 2 ? d.FIRSTX - 2 : 0);
        ASSERT_NE(at, std::string::npos);
        // The abbreviation fills at + 1 to at + abbr.size(). With FIRSTX 10 and a blank found at
        // 8, a two-letter one covers 9 and 10 and passes, while a single letter at 9 ends too
        // early.
        EXPECT_LE(at + 1, static_cast<size_t>(d.LASTX));
        EXPECT_GE(at + abbr.size(), static_cast<size_t>(d.FIRSTX));
      } else {
        // For "GP" with LASTX 20 this reads cells 19 to 21 and wants "GP ". The blank is required,
        // so a numeric column cannot end at 76, the header's last cell.
        EXPECT_EQ(header.substr(d.LASTX + 1 - abbr.size(), abbr.size() + 1), abbr + " ");
        // The cell before must be blank as well, or the tail of a longer abbreviation would pass.
        EXPECT_EQ(header[d.LASTX - abbr.size()], ' ');
      }
    }
  }
}

TEST(ColumnTables, LimitsAndHeaders) {
  for (const SORTCOLUMN* t : {SORTPLAYERS, SORTPLAYERSPO}) {
    EXPECT_EQ(t[9].MINIMUM, -999);  // plus/minus is signed
    EXPECT_EQ(t[9].MAXIMUM, 999);
    EXPECT_EQ(t[15].MINIMUM, RATINGMINIMUM);
    EXPECT_EQ(t[15].MAXIMUM, RATINGMAXIMUM);
  }
  EXPECT_STREQ(COLUMNHEADER(KINDPLAYERS, 4), "GP");
  EXPECT_STREQ(COLUMNHEADER(KINDPLAYERS, 9), "+/-");
  EXPECT_STREQ(COLUMNHEADER(KINDGOALIES, 14), "PCT");
  EXPECT_STREQ(COLUMNHEADER(KINDTEAMS, 25), "ALL");
  // Teams have rows 0 to 25, so 26 is the first column past the end; it gives an empty text, as
  // does kind 3 below.
  EXPECT_STREQ(COLUMNHEADER(KINDTEAMS, 26), "");
  EXPECT_STREQ(COLUMNHEADER(3, 0), "");
  EXPECT_STREQ(PLAYERSORTTEXTS[9], "plus/minus");
  EXPECT_STREQ(TEAMSORTTEXTS[16], "average penalty minutes per game");
  EXPECT_EQ(COLUMNROWS(KINDTEAMS), 26);
  EXPECT_EQ(SORTTABLE[KINDTEAMS].COLUMNCOUNT, 25);  // "over all" is never the sort column
}

TEST(ColumnTables, ResetAndPlayoffSelection) {
  FLAG = FLAGPLAYOFFS;
  SELECTCOLUMNTABLES();
  for (auto& kind : SORTTABLE) EXPECT_EQ(kind.COLUMNS, kind.PLAYOFFCOLUMNS);
  SORTTABLE[1].SAVEDSORTTYPE = 9;
  SORTTABLE[2].SAVEDCURSORX = 4;
  SORTTABLE[0].SAVEDPAGE = 1;
  FLAG = 0;
  SELECTCOLUMNTABLES();
  for (auto& kind : SORTTABLE) EXPECT_EQ(kind.COLUMNS, kind.REGULARCOLUMNS);
  // The play-off tables are chosen again so that the reset has something to undo: it must return
  // to the regular ones although FLAG still says play-offs.
  FLAG = FLAGPLAYOFFS;
  SELECTCOLUMNTABLES();
  RESETSORTTABLE();
  // Clearing FLAG does not move COLUMNS by itself, since SELECTCOLUMNTABLES is not called again;
  // the checks below see what the reset left.
  FLAG = 0;
  const int16_t sortType[3] = {3, 3, 0}, cursorX[3] = {1, 1, 0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(SORTTABLE[k].COLUMNS, SORTTABLE[k].REGULARCOLUMNS);
    EXPECT_EQ(SORTTABLE[k].SAVEDPAGE, 0);
    EXPECT_EQ(SORTTABLE[k].SAVEDSORTTYPE, sortType[k]);
    EXPECT_EQ(SORTTABLE[k].SAVEDCURSORX, cursorX[k]);
  }
}

}  // namespace
