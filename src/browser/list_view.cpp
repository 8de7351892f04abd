// The list screen: title lines, the header line of the shown page, one row per entry and
// the cursor line with its column cell; with PRINTTERI open, the whole list as text.
#include "browser/list_view.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "browser/list_filter.h"
#include "browser/player_rows.h"
#include "browser/row_format.h"
#include "browser/team_rows.h"
#include "console/console.h"
#include "console/screen.h"
#include "db/names.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/header_cells.h"
#include "stats/lists.h"
#include "stats/state.h"

int16_t SCREENYORIGIN = 3;

namespace {

constexpr uint8_t CURSORCELLATTR = 0x50;  // black on magenta

const LISTKIND& shownKind() { return SORTTABLE[SORTCNT >= 0 && SORTCNT <= 2 ? SORTCNT : 0]; }

// The text of a column of the shown kind, or "" for an index outside its table.
const char* columnText(int16_t column) {
  const int16_t kind = SORTCNT >= 0 && SORTCNT <= 2 ? SORTCNT : 0;
  if (column < 0 || column >= COLUMNROWS(kind)) return "";
  return shownKind().TEXTS[column];
}

const char* pageText(const char* const texts[3]) {
  return COLUMNCNT >= 0 && COLUMNCNT <= 2 && texts[COLUMNCNT] ? texts[COLUMNCNT] : "";
}

// The long name of team TEAM; none while no league is loaded or TEAM is no team index.
std::string selectedTeamName() { return TEAMTABLE && TEAM >= 0 && TEAM <= 255 ? TEAMNAME(TEAM) : ""; }

// A title row across the whole width: a title can run to the screen's edge (the teams'
// longest column texts do), and the 77 blanks that clear a list row would leave its tail
// in columns 78 to 80 under a shorter one.
void titleRow(int16_t row, const char* format, std::initializer_list<ROWARG> args) {
  char text[2 * console::COLUMNS + 1];
  const size_t n = FORMATROW(text, sizeof text, format, args);
  if (n < console::COLUMNS) {
    std::memset(text + n, ' ', console::COLUMNS - n);
    text[console::COLUMNS] = '\0';
  }
  SETPOSITION(1, row);
  CPUTS(text);
}

void titleLines() {
  const LISTKIND& kind = shownKind();
  char count[32];
  FORMATROW(count, sizeof count, kind.COUNTFORMAT, {PLAYERLISTLINES});
  const std::string team = selectedTeamName();
  const char* teamPart = "";
  char all[LONGNAMESIZE + 8];
  if (SORTCNT != KINDTEAMS) {
    if (FLAG & FLAGALL) {
      FORMATROW(all, sizeof all, "All (%s)", {team.c_str()});
      teamPart = all;
    } else {
      teamPart = team.c_str();
    }
  }
  const std::string filterMark = FILTERMARK();
  titleRow(1, "%s%s%s%s%s%s",
           {count, pageText(kind.PAGETITLES), FLAG & FLAGPLAYOFFS ? "Play-offs " : "",
            FLAG & FLAGCHANGES ? "Changes " : "", filterMark.c_str(), teamPart});
  if (LISTFILTERON()) {
    titleRow(2, "%s", {SORTANDFILTERROW(columnText(SORTTYPE), SORTMODE == 0, columnText(PLAYERCURSORX)).c_str()});
    return;
  }
  titleRow(2, "Sorted by %s %s(%s) ",
           {columnText(SORTTYPE), SORTMODE == 0 ? "(descending order) " : "(ascending order) ",
            columnText(PLAYERCURSORX)});
}

// The sort column is marked in the header row by underlining its abbreviation, so that the
// header's text stays as it is (and W's output with it).
void markSortColumn() {
  int first = 0, last = 0;
  if (!HEADERCELLS(SORTCNT, COLUMNCNT, SORTTYPE, &first, &last)) return;
  const int y = SCREENYORIGIN + 1;
  console::Cell cells[console::COLUMNS];
  console::screen().readRow(y, cells);
  for (int x = first; x <= last && x < console::COLUMNS; ++x) cells[x].underline = true;
  console::screen().writeRow(y, cells);
}

}  // namespace

void SHOWFULLLIST() {
  SETCOLOR(7, 0);
  titleLines();
  SETPOSITION(1, static_cast<int16_t>(SCREENYORIGIN + 1));
  const char* header = pageText(shownKind().HEADERS);
  PPRINT(*header ? header : SPACE);
  if (!PRINTTERI) markSortColumn();

  const int16_t cursorRow = PLAYERCURSORY;
  if (PRINTTERI) {
    // Every entry from the first, whatever part of the list the screen shows.
    const int16_t firstLine = PLAYERFIRSTLINE;
    PLAYERFIRSTLINE = 0;
    for (PLAYERCURSORY = 0; PLAYERCURSORY < PLAYERLISTLINES; ++PLAYERCURSORY) SHOWONE(cursorRow);
    PLAYERFIRSTLINE = firstLine;
  } else {
    for (PLAYERCURSORY = 0; PLAYERCURSORY < SCREENLINES; ++PLAYERCURSORY) SHOWONE(cursorRow);
  }
  PLAYERCURSORY = cursorRow;
}

void SHOWONE(int16_t cursorRow) {
  if (SORTCNT >= KINDTEAMS)
    SHOWONETEAM();
  else
    SHOWONEPLAYER();

  const int16_t kind = SORTCNT >= 0 && SORTCNT <= 2 ? SORTCNT : 0;
  if (PLAYERCURSORX < 0 || PLAYERCURSORX >= COLUMNROWS(kind)) return;
  const SORTCOLUMN& d = shownKind().COLUMNS[PLAYERCURSORX];
  // Only the cursor line (drawn on a background) of a column of the shown page, and only
  // a column that has cells.
  if (cursorRow != PLAYERCURSORY || d.PAGE != COLUMNCNT || OLDBACK == 0) return;
  if (d.FIRSTX == 0 && d.LASTX == 0) return;
  const int y = SCREENYORIGIN + PLAYERCURSORY + 2;
  console::Cell cells[console::COLUMNS];
  console::screen().readRow(y, cells);
  for (int x = d.FIRSTX; x <= d.LASTX && x < console::COLUMNS; ++x)
    if (x >= 0) cells[x].attr = CURSORCELLATTR;
  console::screen().writeRow(y, cells);
}

const LISTENTRY* BEGINROW() {
  const int n = PLAYERFIRSTLINE + PLAYERCURSORY;
  SETPOSITION(1, static_cast<int16_t>(SCREENYORIGIN + PLAYERCURSORY + 2));
  if (n < 0 || n >= PLAYERLISTLINES) {
    PPRINT(SPACE);
    return nullptr;
  }
  return &PLAYERITABLE[n];
}

void CURSORLINEON() {
  SETCOLOR(OLDFRONT, 6);
  SHOWONE(PLAYERCURSORY);
  // A terminal smaller than the screen keeps the cursor line in view.
  console::screen().setFocusRow(SCREENYORIGIN + PLAYERCURSORY + 2);
}

void CURSORLINEOFF() {
  SETCOLOR(7, 0);
  SHOWONE(PLAYERCURSORY);
}
