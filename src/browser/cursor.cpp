/*
 * Moves the cursor through a list longer than the screen. The place is held in two shared numbers,
 * the entry on the top row (PLAYERFIRSTLINE) and the cursor's row below it (PLAYERCURSORY); their
 * sum is the entry under the cursor. Moves that turn the page change both so that the sum holds,
 * and CHECKCURSOREND then draws a page that runs past the list's end back to the last full one.
 * The examples below take 20 rows and 100 entries.
 */
#include "browser/cursor.h"

#include <algorithm>

#include "browser/page_cursor.h"
#include "console/console.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

void CURSOREND() {
  PLAYERFIRSTLINE = static_cast<int16_t>(std::max(0, PLAYERLISTLINES - SCREENLINES));
  int cursor = PLAYERLISTLINES - PLAYERFIRSTLINE - 1;
  // An empty list gives -1 here, which becomes row 0.
  PLAYERCURSORY = static_cast<int16_t>(std::clamp(cursor, 0, SCREENLINES - 1));
}

void CHECKCURSOREND() {
  if (PLAYERFIRSTLINE + SCREENLINES <= PLAYERLISTLINES) return;
  int first = std::max(0, PLAYERLISTLINES - SCREENLINES);
  // The row grows by as much as the top goes back, so the entry stays: top 90, row 3 becomes top
  // 80, row 13, both entry 93. The old top is needed here, so it is replaced afterwards.
  PLAYERCURSORY = static_cast<int16_t>(PLAYERCURSORY + PLAYERFIRSTLINE - first);
  PLAYERFIRSTLINE = static_cast<int16_t>(first);
}

void SHOWENTRY(int n) {
  if (n >= PLAYERFIRSTLINE && n < PLAYERFIRSTLINE + SCREENLINES) {
    PLAYERCURSORY = static_cast<int16_t>(n - PLAYERFIRSTLINE);
    return;
  }
  PLAYERFIRSTLINE = static_cast<int16_t>(n);
  PLAYERCURSORY = 0;
  CHECKCURSOREND();
}

void CURSORHOME() { PLAYERFIRSTLINE = PLAYERCURSORY = 0; }

bool CURSORUP() {
  if (--PLAYERCURSORY >= 0) return false;
  if (PLAYERFIRSTLINE == 0) {
    CURSOREND();  // wraps to the last entry
  } else if (PLAYERFIRSTLINE > SCREENLINES - 1) {
    // The page turns but the cursor stays on its entry: top 40, row 0 becomes top 21, row 19. The
    // next press moves it.
    PLAYERFIRSTLINE = static_cast<int16_t>(PLAYERFIRSTLINE - (SCREENLINES - 1));
    PLAYERCURSORY = static_cast<int16_t>(SCREENLINES - 1);
  } else {
    // Less than a page remains above, so the list goes to its start and the old top number becomes
    // the row: top 7, row 0 becomes top 0, row 7.
    PLAYERCURSORY = PLAYERFIRSTLINE;
    PLAYERFIRSTLINE = 0;
  }
  return true;
}

bool CURSORDOWN() {
  ++PLAYERCURSORY;
  if (PLAYERCURSORY < SCREENLINES) {
    if (PLAYERFIRSTLINE + PLAYERCURSORY < PLAYERLISTLINES) return false;
    PLAYERCURSORY = PLAYERFIRSTLINE = 0;  // past the last entry: wrap to the first
  } else {
    // The cursor was on the last row: the page goes forward, the cursor stays on its entry.
    PLAYERFIRSTLINE = static_cast<int16_t>(PLAYERFIRSTLINE + SCREENLINES - 1);
    PLAYERCURSORY = 0;
    // From the last entry the new top would be that entry itself (80 + 19 = 99), so the list wraps
    // to its start.
    if (PLAYERFIRSTLINE >= PLAYERLISTLINES - 1) PLAYERFIRSTLINE = 0;
  }
  CHECKCURSOREND();
  return true;
}

bool PAGEUP() {
  if (PLAYERFIRSTLINE != 0)
    PLAYERFIRSTLINE = static_cast<int16_t>(PLAYERFIRSTLINE - (SCREENLINES - 1));
  else
    PLAYERCURSORY = 0;
  // A step past the start, such as 5 - 19 = -14, ends on the first entry.
  if (PLAYERFIRSTLINE < 0) PLAYERFIRSTLINE = PLAYERCURSORY = 0;
  return true;
}

bool PAGEDOWN() {
  PLAYERFIRSTLINE = static_cast<int16_t>(PLAYERFIRSTLINE + SCREENLINES - 1);
  if (PLAYERFIRSTLINE >= PLAYERLISTLINES - SCREENLINES) CURSOREND();
  CHECKCURSOREND();
  return true;
}

// Only over the editable columns of the shown page; a page without any keeps the cursor.
static void stepColumn(int step) {
  const int count = SORTTABLE[SORTCNT].COLUMNCOUNT;
  int column = PLAYERCURSORX;
  for (int tries = 0; tries < count; ++tries) {
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again: from column 0 of 10, a step of -1 gives 9.
    column = ((column + step) % count + count) % count;
    if (CURSORCOLUMN(column)) {
      PLAYERCURSORX = static_cast<int16_t>(column);
      return;
    }
  }
}

void COLUMNLEFT() { stepColumn(-1); }
void COLUMNRIGHT() { stepColumn(+1); }

bool SCROLLLIST(int rows) {
  // Not below the present top, so that scrolling down never moves a short or overrun page back up.
  const int last = std::max<int>(PLAYERFIRSTLINE, PLAYERLISTLINES - SCREENLINES);
  const int first = std::clamp(PLAYERFIRSTLINE + rows, 0, rows > 0 ? last : int{PLAYERFIRSTLINE});
  if (first == PLAYERFIRSTLINE) return false;
  const int entry = PLAYERFIRSTLINE + PLAYERCURSORY;
  PLAYERFIRSTLINE = static_cast<int16_t>(first);
  // With top 40, row 5, three rows down give top 43, row 2, the same entry; ten rows down would
  // give row -5, so the cursor takes row 0.
  PLAYERCURSORY = static_cast<int16_t>(std::clamp(entry - first, 0, SCREENLINES - 1));
  return true;
}

void KEEPCURSORVISIBLE() {
  if (PLAYERCURSORY < SCREENLINES) return;
  const int entry = PLAYERFIRSTLINE + PLAYERCURSORY;
  PLAYERCURSORY = static_cast<int16_t>(SCREENLINES - 1);
  // If 25 rows shrink to 20, top 40, row 24 becomes top 45, row 19: still entry 64.
  PLAYERFIRSTLINE = static_cast<int16_t>(entry - PLAYERCURSORY);
}
