/*
 * Moves the list cursor to the next entry whose name holds the search text. A new search and a
 * repeat share one wrapping scan over the list; a miss sets a flag that the main loop takes after
 * the next key to redraw the titles.
 */
#include "browser/find.h"

#include <cstring>
#include <string>

#include "browser/cursor.h"
#include "browser/event.h"
#include "browser/list_view.h"
#include "console/console.h"
#include "console/cp437_case.h"
#include "console/input.h"
#include "db/names.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

constexpr int16_t FINDMAXIMUM = 40;
char FINDTEXT[FINDMAXIMUM + 1] = "";
bool NOTICESHOWN = false;

// From the entry after the cursor on, round to the cursor's own entry.
void findNext() {
  const int count = PLAYERLISTLINES;
  const int at = PLAYERFIRSTLINE + PLAYERCURSORY;
  for (int step = 1; step <= count; ++step) {
    // With 5 entries and the cursor on 4, step 1 gives 0 and step 5 comes back to 4, so the
    // cursor's own entry is tried last.
    const int n = ((at + step) % count + count) % count;
    if (ENTRYMATCHES(PLAYERITABLE[n], FINDTEXT)) {
      SHOWENTRY(n);
      SHOWFULLLIST();
      return;
    }
  }
  // Redrawn before the message, since drawing the title rows afterwards would cover it.
  SHOWFULLLIST();
  SETCOLOR(7, 0);
  SETPOSITION(1, 1);
  CENTER("Not found");
  NOTICESHOWN = true;
}

}  // namespace

bool ENTRYMATCHES(const LISTENTRY& entry, const char* text) {
  if (SORTCNT == KINDTEAMS) return console::cp437Contains(TEAMNAME(entry.RECORD, TEAMNAMECHARACTERS), text);
  return console::cp437Contains(PLAYERNAME(entry.RECORD), text);
}

void FINDPROMPT() {
  char text[FINDMAXIMUM + 1] = "";  // a new text; F3 repeats the last one
  bool escaped = false;
  GETSTRING("Find", text, FINDMAXIMUM, &escaped);
  if (escaped || !*text) {
    SHOWFULLLIST();
    return;
  }
  // Esc or an empty answer has returned by now, so the earlier text survives for F3.
  std::memcpy(FINDTEXT, text, sizeof text);
  findNext();
}

void FINDAGAIN() {
  if (!*FINDTEXT) {
    FINDPROMPT();
    return;
  }
  findNext();
}

void RESETFIND() {
  FINDTEXT[0] = '\0';
  NOTICESHOWN = false;
}

bool TAKEFINDNOTICE() {
  const bool shown = NOTICESHOWN;
  NOTICESHOWN = false;
  return shown;
}
