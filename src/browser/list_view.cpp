// The list screen: title lines, the header line of the shown page, one row per entry and
// the cursor line with its column cell; with PRINTTERI open, the whole list as text.
#include "browser/list_view.h"

#include <cstdio>
#include <string>

#include "browser/event.h"
#include "console/console.h"
#include "console/screen.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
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

// The long name of team TEAM, never more than its field.
std::string selectedTeamName() {
  if (!TEAMTABLE || TEAM < 0 || TEAM > 255) return "";
  const char* name = reinterpret_cast<const char*>(TEAMTABLE + TEAMRECORDSIZE * TEAM + LONGNAME);
  size_t length = 0;
  while (length < LONGNAMESIZE && name[length]) ++length;
  return std::string(name, length);
}

void appendf(std::string& line, const char* format, const char* text) {
  char part[128];
  std::snprintf(part, sizeof part, format, text);
  line += part;
}

// A title row across the whole width: a title can run to the screen's edge (the teams'
// longest column texts do), and the 77 blanks that clear a list row would leave its tail
// in columns 78 to 80 under a shorter one.
void titleRow(int16_t row, std::string text) {
  text.resize(console::COLUMNS, ' ');
  SETPOSITION(1, row);
  CPUTS(text.c_str());
}

void titleLines() {
  const LISTKIND& kind = shownKind();
  char count[32];
  std::snprintf(count, sizeof count, kind.COUNTFORMAT, PLAYERLISTLINES);
  std::string first = count;
  first += pageText(kind.PAGETITLES);
  if (FLAG & FLAGPLAYOFFS) first += "Play-offs ";
  if (FLAG & FLAGCHANGES) first += "Changes ";
  if (SORTCNT != KINDTEAMS) {
    if (FLAG & FLAGALL) {
      first += "All ";
      appendf(first, "(%s)", selectedTeamName().c_str());
    } else {
      first += selectedTeamName();
    }
  }
  titleRow(1, first);

  std::string second;
  appendf(second, "Sorted by %s ", columnText(SORTTYPE));
  second += SORTMODE == 0 ? "(descending order) " : "(ascending order) ";
  appendf(second, "(%s) ", columnText(PLAYERCURSORX));
  titleRow(2, second);
}

}  // namespace

void SHOWFULLLIST() {
  SETCOLOR(7, 0);
  titleLines();
  SETPOSITION(1, static_cast<int16_t>(SCREENYORIGIN + 1));
  const char* header = pageText(shownKind().HEADERS);
  PPRINT(*header ? header : SPACE);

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
