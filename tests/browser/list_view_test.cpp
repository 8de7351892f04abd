// The list screen and list output: title lines, header line, rows and blank rows, the
// cursor line with its magenta column cells, and the whole list written to a stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser/list_view.h"
#include "console/console.h"
#include "console/screen.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"

namespace {

using fixture::League;

std::string padded(std::string text) {
  text.resize(console::COLUMNS, ' ');
  return text;
}

std::string screenRow(int row) { return console::screen().rowText(row); }

// Team 0 "Ashford Gulls" with three skaters and a goalie, team 1 with one skater; a
// snapshot for Changes mode.
League smallLeague() {
  League lg;
  lg.team(0, "ASH", "Ashford Gulls").team(1, "MOO", "Moorland");
  lg.player(0, 11, 'C', "Ann", "Able");
  lg.player(0, 12, 'D', "Bob", "Baker");
  lg.player(0, 13, 'L', "Cy", "Cole");
  lg.player(0, 1, 'G', "Dan", "Dale");
  lg.player(1, 14, 'R', "Eve", "Ezra");
  lg.snapshot();
  return lg;
}

void showList(int16_t kind, int16_t page, uint16_t flag, int16_t cursorX = 1) {
  CLEARSCREEN(0);
  SCREENLINES = 21;
  SCREENYORIGIN = 3;
  FLAG = flag;
  SELECTCOLUMNTABLES();
  SORTCNT = kind;
  COLUMNCNT = page;
  SORTTYPE = kind == KINDTEAMS ? 0 : 3;
  SORTMODE = 1;
  TEAM = 0;
  MAKEPLAYERLIST(0);
  PLAYERCURSORX = cursorX;
  SHOWFULLLIST();
}

TEST(ListView, TitleLines) {
  const uint16_t PO = FLAGPLAYOFFS, CH = FLAGCHANGES, ALL = FLAGALL;
  struct Case {
    int16_t kind, page;
    uint16_t flag;
    int16_t cursorX;
    const char* first;
    const char* second;
  } cases[] = {
      {0, 0, 0, 1, "3 players Statistics Ashford Gulls",
       "Sorted by name (ascending order) (position) "},
      {0, 0, ALL, 5, "4 players Statistics All (Ashford Gulls)",
       "Sorted by name (ascending order) (goals) "},
      {0, 0, PO | CH, 1, "3 players Statistics Play-offs Changes Ashford Gulls",
       "Sorted by name (ascending order) (position) "},
      {1, 1, ALL | PO, 16, "1 goalies Ratings Play-offs All (Ashford Gulls)",
       "Sorted by name (ascending order) (glove left) "},
      {2, 0, CH | ALL, 0, "26 teams Statistics (Page 1) Changes ",
       "Sorted by name (ascending order) (name) "},
      {2, 2, 0, 24, "26 teams Ratings ", "Sorted by name (ascending order) (goaltending) "},
  };
  League lg = smallLeague();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    lg.install();
    showList(c.kind, c.page, c.flag, c.cursorX);
    EXPECT_EQ(screenRow(1), padded(c.first));
    EXPECT_EQ(screenRow(2), padded(c.second));
    EXPECT_EQ(screenRow(4), padded(SORTTABLE[c.kind].HEADERS[c.page]));
  }
  SORTMODE = 0;
  SORTTYPE = 5;
  SHOWFULLLIST();
  EXPECT_EQ(screenRow(2), padded("Sorted by ties (descending order) (goaltending) "));
  FLAG = 0;
}

// The teams' longest column texts make title line 2 run to the edge of the screen; a
// shorter title drawn after it must not keep the old one's tail in columns 78 to 80. The
// same holds for a message on row 1 that reached the edge.
TEST(ListView, ShorterTitleLeavesNothingOfALongerOne) {
  League lg = smallLeague();
  lg.install();
  showList(2, 1, 0, 10);  // cursor on "power play goals allowed"
  SORTTYPE = 16;          // "average penalty minutes per game"
  SORTMODE = 0;
  SHOWFULLLIST();
  ASSERT_EQ(screenRow(2),
            std::string("Sorted by average penalty minutes per game (descending order) "
                        "(power play goals allowed) ")
                .substr(0, 80));
  SETPOSITION(1, 1);
  CPUTS(std::string(80, '#').c_str());
  SORTTYPE = 0;
  SHOWFULLLIST();
  EXPECT_EQ(screenRow(1), padded("26 teams Statistics (Page 2) "));
  EXPECT_EQ(screenRow(2), padded("Sorted by name (descending order) (power play goals allowed) "));
}

TEST(ListView, RowsThenBlankRowsAndAnEmptyList) {
  League lg = smallLeague();
  lg.install();
  showList(0, 0, 0);
  EXPECT_EQ(screenRow(5).substr(0, 22), "  1 ASH C 11 Ann Able ");
  EXPECT_EQ(screenRow(7).substr(0, 22), "  3 ASH L 13 Cy Cole  ");
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(screenRow(row), padded("")) << row;
  // Every row was drawn plain: no cursor line after a full redraw.
  for (int row = 5; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(console::screen().attrAt(col, row), 0x07);

  TEAM = 1;  // a team without goalies
  SORTCNT = KINDGOALIES;
  MAKEPLAYERLIST(0);
  SHOWFULLLIST();
  EXPECT_EQ(screenRow(1), padded("0 goalies Statistics Moorland"));
  EXPECT_EQ(screenRow(4), padded(SORTTABLE[1].HEADERS[0]));
  for (int row = 5; row < 5 + SCREENLINES; ++row) EXPECT_EQ(screenRow(row), padded("")) << row;
}

// The cells of the screen with the cursor cell attribute.
std::vector<std::pair<int, int>> magentaCells() {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= console::screen().rows(); ++row)
    for (int col = 1; col <= 80; ++col)
      if (console::screen().attrAt(col, row) == 0x50) cells.emplace_back(col, row);
  return cells;
}

TEST(ListView, CursorLineAndItsColumnCells) {
  League lg = smallLeague();
  lg.install();
  showList(0, 0, 0, 5);  // goals: cells 40..42
  PLAYERCURSORY = 1;
  CURSORLINEON();
  const std::vector<std::pair<int, int>> goals = {{41, 6}, {42, 6}, {43, 6}};
  EXPECT_EQ(magentaCells(), goals);
  EXPECT_EQ(console::screen().attrAt(40, 6), 0x67);
  EXPECT_EQ(console::screen().attrAt(44, 6), 0x67);
  EXPECT_EQ(console::screen().attrAt(1, 5), 0x07);
  EXPECT_EQ(console::screen().focusRow(), 6);
  EXPECT_EQ(screenRow(6).substr(0, 23), "  2 ASH D 12 Bob Baker ");

  CURSORLINEOFF();
  EXPECT_TRUE(magentaCells().empty());
  for (int col = 1; col <= 80; ++col) ASSERT_EQ(console::screen().attrAt(col, 6), 0x07);

  // A rating column while the statistics page is shown: no cell anywhere.
  PLAYERCURSORX = 15;
  CURSORLINEON();
  EXPECT_TRUE(magentaCells().empty());
  EXPECT_EQ(console::screen().attrAt(1, 6), 0x67);
  CURSORLINEOFF();

  // On the ratings page the same column is marked; with the All bit the own team's
  // rows are green, and the cursor line keeps that foreground.
  showList(0, 1, FLAGALL, 15);
  PLAYERCURSORY = 2;
  CURSORLINEON();
  const std::vector<std::pair<int, int>> speed = {{22, 7}, {23, 7}, {24, 7}};
  EXPECT_EQ(magentaCells(), speed);
  EXPECT_EQ(console::screen().attrAt(1, 7), 0x62);

  // A column without cells never marks column 1.
  showList(0, 0, 0, 13);
  CURSORLINEON();
  EXPECT_TRUE(magentaCells().empty());
  FLAG = 0;
}

TEST(ListView, OutputWritesTheHeaderAndEveryEntry) {
  League lg;
  for (int i = 0; i < 300; ++i)
    lg.player(i % 26, 1 + i % 99, 'C', "P" + std::to_string(1000 + i), "Skater", -1);
  lg.install();
  showList(0, 0, FLAGALL);
  ASSERT_EQ(PLAYERLISTLINES, 300);
  PLAYERFIRSTLINE = 250;  // scrolled down
  PLAYERCURSORY = 7;
  SHOWFULLLIST();
  CURSORLINEON();
  CURSORLINEOFF();
  std::vector<std::string> before;
  for (int row = 3; row <= 25; ++row) before.push_back(screenRow(row));

  char* buffer = nullptr;
  size_t size = 0;
  PRINTTERI = open_memstream(&buffer, &size);
  SHOWFULLLIST();
  std::fclose(PRINTTERI);
  PRINTTERI = nullptr;
  const std::string out(buffer, size);
  std::free(buffer);

  EXPECT_EQ(PLAYERFIRSTLINE, 250);
  EXPECT_EQ(PLAYERCURSORY, 7);
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(screenRow(row), before[static_cast<size_t>(row - 3)]) << row;

  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = out.find('\n', start)) != std::string::npos; start = at + 1)
    lines.push_back(out.substr(start, at - start));
  EXPECT_EQ(start, out.size());  // nothing after the last line feed
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[0], SORTTABLE[0].HEADERS[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%3zu ", i);
    ASSERT_EQ(lines[i].substr(0, 4), number) << i;
    ASSERT_EQ(lines[i].size(), 77u) << i;
    ASSERT_EQ(lines[i].find('\r'), std::string::npos);
  }
  EXPECT_EQ(lines[1].substr(13, 11), "P1000 Skate");
  FLAG = 0;
}

}  // namespace
