/*
 * Keeps a 3 by 3 table of column cursors, indexed by SORTCNT and then COLUMNCNT. LEAVEPAGE has to
 * run while those two still name the old page and ENTERPAGE once they name the new one, or a
 * cursor is filed under the wrong page. Page numbers outside 0 to 2 leave both the table and
 * PLAYERCURSORX untouched.
 */
#include "browser/page_cursor.h"

#include <cstdint>

#include "stats/columns.h"
#include "stats/state.h"

namespace {

constexpr int16_t NOTVISITED = -1;
int16_t PAGECURSORX[3][3] = {{NOTVISITED, NOTVISITED, NOTVISITED},
                             {NOTVISITED, NOTVISITED, NOTVISITED},
                             {NOTVISITED, NOTVISITED, NOTVISITED}};

bool shownPageValid() { return SORTCNT >= 0 && SORTCNT <= 2 && COLUMNCNT >= 0 && COLUMNCNT <= 2; }

}  // namespace

bool CURSORCOLUMN(int column) {
  if (SORTCNT < 0 || SORTCNT > 2 || column < 0 || column >= SORTTABLE[SORTCNT].COLUMNCOUNT)
    return false;
  const SORTCOLUMN& d = SORTTABLE[SORTCNT].COLUMNS[column];
  // A column of another page has no cells on this one: Enter would edit a value unseen.
  return (d.MINIMUM != 0 || d.MAXIMUM != 0) && d.PAGE == COLUMNCNT &&
         (d.FIRSTX != 0 || d.LASTX != 0);
}

void LEAVEPAGE() {
  if (shownPageValid()) PAGECURSORX[SORTCNT][COLUMNCNT] = PLAYERCURSORX;
}

void ENTERPAGE() {
  if (!shownPageValid()) return;
  const int16_t remembered = PAGECURSORX[SORTCNT][COLUMNCNT];
  if (remembered != NOTVISITED) {
    PLAYERCURSORX = remembered;
    return;
  }
  // On a first visit to a page without editable columns, PLAYERCURSORX keeps its previous value.
  for (int column = 0; column < SORTTABLE[SORTCNT].COLUMNCOUNT; ++column)
    if (CURSORCOLUMN(column)) {
      PLAYERCURSORX = static_cast<int16_t>(column);
      return;
    }
}

void RESETPAGECURSORS() {
  for (auto& kind : PAGECURSORX)
    for (int16_t& column : kind) column = NOTVISITED;
}
