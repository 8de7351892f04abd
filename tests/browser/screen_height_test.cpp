// The list screen's height: the terminal's at start, M between 25 rows and tall, a resize
// while the list waits (or while another screen has the terminal), and the sort column's
// mark in the header row.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "browser/event.h"
#include "browser/list_view.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/player_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace k = console::keys;
using console::ScopedScript;

namespace {

std::string row(int r) { return console::screen().rowText(r); }

void runLoop() {
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

// Team 0 ("Aces") with n skaters "Skater AA", "Skater AB", ... in name order.
fixture::League bigTeam(int n) {
  fixture::League league(28);
  league.team(0, "ACE", "Aces");
  league.fillerTeams(1);
  for (int i = 0; i < n; ++i) {
    std::string last = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    league.player(0, i % 98 + 1, 'C', "Skater", last, i < 28 ? -2 : -1);
  }
  return league;
}

std::string lastName(int entry) {
  return {static_cast<char>('A' + entry / 26), static_cast<char>('A' + entry % 26)};
}

// The screen rows drawn on the cursor line's brown background.
std::vector<int> cursorLines() {
  std::vector<int> rows;
  for (int r = 5; r <= console::screen().rows(); ++r)
    if ((console::screen().attrAt(40, r) >> 4) == 6) rows.push_back(r);
  return rows;
}

// The cursor is on `entry`, on a row of the list that shows it, and the page is as full as
// the list allows.
void expectCursorOn(int entry, int listLines) {
  EXPECT_EQ(SCREENLINES, console::screen().rows() - 4);
  EXPECT_EQ(PLAYERFIRSTLINE + PLAYERCURSORY, entry);
  ASSERT_GE(PLAYERCURSORY, 0);
  ASSERT_LT(PLAYERCURSORY, SCREENLINES);
  EXPECT_TRUE(PLAYERFIRSTLINE == 0 || PLAYERFIRSTLINE + SCREENLINES <= listLines) << PLAYERFIRSTLINE;
  const int y = SCREENYORIGIN + PLAYERCURSORY + 2;
  EXPECT_EQ(cursorLines(), std::vector<int>{y});
  EXPECT_NE(row(y).find("Skater " + lastName(entry)), std::string::npos) << row(y);
}

TEST(ScreenHeight, TheListFillsTheTerminalItStartsIn) {
  struct Case {
    int terminalRows, screenRows;
  } cases[] = {{0, 25}, {10, 25}, {25, 25}, {26, 26}, {40, 40}, {50, 50}, {100, 100}, {180, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE("terminal of " + std::to_string(c.terminalRows) + " rows");
    bigTeam(120).install();
    ScopedScript script;
    script->setTerminalRows(c.terminalRows);
    runLoop();
    EXPECT_EQ(console::screen().rows(), c.screenRows);
    EXPECT_EQ(SCREENLINES, c.screenRows - 4);
    // Every list row shows an entry, the last one too.
    EXPECT_NE(row(5).find("Skater AA"), std::string::npos) << row(5);
    EXPECT_NE(row(c.screenRows).find("Skater " + lastName(c.screenRows - 5)), std::string::npos)
        << row(c.screenRows);
  }
}

TEST(ScreenHeight, MSwitchesBetween25RowsAndTall) {
  struct Case {
    int terminalRows;
    std::vector<int> rowsAfterEachM;  // at start, then after each m
  } cases[] = {
      {0, {25, 50, 25, 50}},   // no terminal to ask: 25 and 50 rows, as ever
      {25, {25, 50, 25}},      // a 25-row terminal: the 50-row screen shows the cursor's part
      {40, {40, 25, 40, 25}},  // a taller terminal: its height, or 25 rows
      {130, {100, 25, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("terminal of " + std::to_string(c.terminalRows) + " rows");
    int entry = -1;  // where the Downs left the cursor before any m
    for (size_t presses = 0; presses < c.rowsAfterEachM.size(); ++presses) {
      bigTeam(120).install();
      ScopedScript script;
      script->setTerminalRows(c.terminalRows);
      for (int i = 0; i < 30; ++i) script->ext(k::DOWN);
      script->keys(std::string(presses, 'm'));
      runLoop();
      if (presses == 0) entry = PLAYERFIRSTLINE + PLAYERCURSORY;
      EXPECT_EQ(console::screen().rows(), c.rowsAfterEachM[presses]) << presses << " presses";
      expectCursorOn(entry, 120);
    }
  }
}

// A resize while the list waits lays it out again around the cursor's entry; the height
// M chose is kept through it.
TEST(ScreenHeight, AResizeKeepsTheCursorsEntryInView) {
  struct Case {
    const char* name;
    int startRows;
    const char* keysFirst;
    std::vector<int> resizes, screenRows;  // the screen's rows after each resize
  } cases[] = {
      {"following the terminal", 40, "", {25, 40, 60, 20, 40}, {25, 40, 60, 25, 40}},
      {"25 rows chosen", 40, "m", {60, 20, 40}, {25, 25, 25}},
      {"tall chosen on a small terminal", 25, "m", {40, 20, 25, 30}, {40, 50, 50, 30}},
  };
  for (const Case& c : cases) {
    for (int downs : {0, 30, 38, 59}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(downs) + " Downs");
      bigTeam(60).install();
      ScopedScript script;
      script->setTerminalRows(c.startRows);
      script->keys(c.keysFirst);
      for (int i = 0; i < downs; ++i) script->ext(k::DOWN);
      runLoop();
      const int entry = PLAYERFIRSTLINE + PLAYERCURSORY;
      // Each run of the loop starts afresh: the same keys, then the resizes so far.
      for (size_t i = 0; i < c.resizes.size(); ++i) {
        script->setTerminalRows(c.startRows);
        script->keys(c.keysFirst);
        for (int j = 0; j < downs; ++j) script->ext(k::DOWN);
        for (size_t j = 0; j <= i; ++j) script->resize(c.resizes[j]);
        runLoop();
        EXPECT_EQ(console::screen().rows(), c.screenRows[i]) << "after the resize to " << c.resizes[i];
        expectCursorOn(entry, 60);
      }
    }
  }
}

// A resize while a prompt or question has the terminal is no key there: the prompt goes on
// waiting, and the list takes the new height once it is back.
TEST(ScreenHeight, AResizeUnderAPromptIsTakenWhenTheListIsBack) {
  bigTeam(60).install();
  ScopedScript script;
  script->setTerminalRows(25);
  script->keys("f").resize(40).keys("Skater BH").key(k::ENTER);
  runLoop();
  EXPECT_EQ(console::screen().rows(), 40);
  expectCursorOn(26 + 7, 60);
  EXPECT_EQ(script->pending(), 0u);
}

// The header's words, each as [first, last] cell (0-based), "Cnt" left out.
std::map<size_t, size_t> headerWords(const std::string& header) {
  std::map<size_t, size_t> words;
  for (size_t at = 0; at < header.size();) {
    if (header[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = header.find(' ', at);
    if (end == std::string::npos) end = header.size();
    if (header.compare(at, end - at, "Cnt") != 0) words[at] = end - 1;
    at = end;
  }
  return words;
}

// Sorted by each column of each page of each kind: the header row's text stays the page's
// header, and the underlined cells are exactly one header word, the column's abbreviation,
// or none where the page does not show the column; over all the columns every word of the
// header is the mark of exactly one. Nothing else on the screen is underlined.
TEST(ScreenHeight, TheSortColumnIsUnderlinedInTheHeaderRow) {
  bigTeam(30).install();
  for (int16_t kind = 0; kind < 3; ++kind) {
    for (int16_t page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
      const std::string header = SORTTABLE[kind].HEADERS[page];
      const std::map<size_t, size_t> words = headerWords(header);
      std::map<size_t, int> markedBy;  // word start: the columns that marked it
      for (int16_t column = 0; column < COLUMNROWS(kind); ++column) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " page " + std::to_string(page) + " column " +
                     std::to_string(column));
        CLEARSCREEN(0);
        SCREENLINES = 21;
        SCREENYORIGIN = 3;
        FLAG = 0;
        SELECTCOLUMNTABLES();
        SORTCNT = kind;
        COLUMNCNT = page;
        SORTTYPE = column;
        SORTMODE = column % 2;
        MAKEPLAYERLIST(0);
        SHOWFULLLIST();
        CURSORLINEON();
        EXPECT_EQ(row(4).substr(0, header.size()), header);
        std::vector<int> marked;
        for (int x = 1; x <= console::COLUMNS; ++x)
          if (console::screen().cell(x, 4).underline) marked.push_back(x - 1);
        for (int r = 1; r <= console::screen().rows(); ++r)
          for (int x = 1; r != 4 && x <= console::COLUMNS; ++x)
            ASSERT_FALSE(console::screen().cell(x, r).underline) << "row " << r << " column " << x;
        if (marked.empty()) continue;
        const size_t first = static_cast<size_t>(marked.front()), last = static_cast<size_t>(marked.back());
        EXPECT_EQ(marked.size(), last - first + 1);  // one run of cells
        EXPECT_EQ(header.substr(first, last - first + 1), COLUMNHEADER(kind, column));
        const auto word = words.find(first);
        ASSERT_NE(word, words.end());
        EXPECT_EQ(word->second, last);
        ++markedBy[first];
        // A column of this page with cells there is marked over them.
        const SORTCOLUMN& d = SORTTABLE[kind].COLUMNS[column];
        if (d.FIRSTX || d.LASTX) {
          EXPECT_LE(first, static_cast<size_t>(d.LASTX));
          EXPECT_GE(last, static_cast<size_t>(d.FIRSTX));
        }
      }
      SCOPED_TRACE("kind " + std::to_string(kind) + " page " + std::to_string(page));
      for (const auto& [start, end] : words)
        EXPECT_EQ(markedBy[start], 1) << "the word " << header.substr(start, end - start + 1);
    }
  }
}

// The mark is an attribute of the cells, never a character: list output writes the header
// as it is.
TEST(ScreenHeight, ListOutputHasNoMark) {
  bigTeam(3).install();
  CLEARSCREEN(0);
  SCREENLINES = 21;
  SORTCNT = KINDPLAYERS;
  COLUMNCNT = 0;
  SORTTYPE = PLAYERCOLGOALS;
  MAKEPLAYERLIST(0);
  FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  PRINTTERI = out;
  SHOWFULLLIST();
  PRINTTERI = nullptr;
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  EXPECT_NE(text.find(std::string(SORTTABLE[0].HEADERS[0]) + "\n"), std::string::npos) << text;
  for (int x = 1; x <= console::COLUMNS; ++x) EXPECT_FALSE(console::screen().cell(x, 4).underline);
}

}  // namespace
