// The column cursor stays on the shown page's editable columns, and each page keeps its own.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "browser/event.h"
#include "console/backend.h"
#include "console/keys.h"
#include "stats/columns.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"

namespace k = console::keys;
using console::ScopedScript;

namespace {

fixture::League smallLeague() {
  fixture::League league(28);
  league.team(0, "ACE", "Aces");
  league.fillerTeams(1);
  league.player(0, 9, 'D', "Bob", "Bear");
  league.player(0, 30, 'G', "Gus", "Goal");
  return league;
}

void run(ScopedScript& script) {
  (void)script;
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
}

// Keys that show the given kind and page from the start: P per kind, O per page.
std::string toPage(int kind, int page) { return std::string(kind, 'p') + std::string(page, 'o'); }

}  // namespace

TEST(ColumnCursor, RightVisitsExactlyTheEditableColumnsOnScreenOnEveryPage) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " page " + std::to_string(page));
      std::set<int> expected;
      for (int c = 0; c < SORTTABLE[kind].COLUMNCOUNT; ++c) {
        const SORTCOLUMN& d = SORTTABLE[kind].REGULARCOLUMNS[c];
        if ((d.MINIMUM || d.MAXIMUM) && d.PAGE == page && (d.FIRSTX || d.LASTX)) expected.insert(c);
      }
      ASSERT_FALSE(expected.empty());
      for (int step : {k::RIGHT, k::LEFT}) {
        std::set<int> seen;
        for (size_t n = 0; n <= expected.size(); ++n) {
          smallLeague().install();
          ScopedScript script;
          script->keys(toPage(kind, page));
          for (size_t i = 0; i < n; ++i) script->ext(step);
          run(script);
          EXPECT_EQ(expected.count(PLAYERCURSORX), 1u) << "after " << n << " steps: " << PLAYERCURSORX;
          seen.insert(PLAYERCURSORX);
        }
        EXPECT_EQ(seen, expected);  // a full turn visits each once and comes back
      }
    }
  }
}

TEST(ColumnCursor, EachPageRemembersItsOwnColumn) {
  struct Case {
    const char* keys;
    int rights;       // Right presses after the keys
    const char* more;
    int page, column;
  } cases[] = {
      {"", 2, "o", 1, 14},     // the Ratings page starts on its first column, "shoots"
      {"o", 2, "o", 0, 1},     // back on Statistics: its own column, untouched
      {"", 2, "oo", 0, 3},     // Statistics keeps what Right made of it
      {"o", 2, "oo", 1, 16},   // and Ratings too
      {"o", 1, "ppp", 1, 15},  // P round the kinds comes back to the same page and column
      {"pp", 1, "ooo", 0, 1},  // teams: three pages, each its own (name 0, then GP 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + "/" + c.more);
    smallLeague().install();
    ScopedScript script;
    script->keys(c.keys);
    for (int i = 0; i < c.rights; ++i) script->ext(k::RIGHT);
    script->keys(c.more);
    run(script);
    EXPECT_EQ(COLUMNCNT, c.page);
    EXPECT_EQ(PLAYERCURSORX, c.column);
  }
}
