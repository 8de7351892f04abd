#include "browser/undo_keys.h"

#include <cstring>

#include "browser/cursor.h"
#include "browser/event.h"
#include "browser/list_view.h"
#include "browser/status_line.h"
#include "console/keys.h"
#include "db/history.h"
#include "db/names.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

const char* const BULKNAMES[6] = {
    "all listed ratings down", "all listed ratings up", "ratings down", "ratings up",
    "column down for all listed", "column up for all listed"};

std::string underCursor() {
  const LISTENTRY* entry = CURSORENTRY();
  if (!entry) return "";
  if (SORTCNT == KINDTEAMS) return TEAMNAME(entry->RECORD);
  return PLAYERNAME(entry->RECORD);
}

std::string columnText() {
  if (SORTCNT < 0 || SORTCNT > 2 || PLAYERCURSORX < 0 || PLAYERCURSORX >= COLUMNROWS(SORTCNT))
    return "a value";
  return SORTTABLE[SORTCNT].TEXTS[PLAYERCURSORX];
}

// After the tables changed under the list (a trade undone moves players between teams, an
// undone edit may bring an entry back into a filtered list or take one out of it): the list
// is built again and the cursor stays on the entry it stood on while that is still listed,
// else on the same row.
void showChanged(const std::string& note) {
  const int16_t row = PLAYERCURSORY, first = PLAYERFIRSTLINE;
  const LISTENTRY* before = CURSORENTRY();
  const int32_t record = before ? before->RECORD : -1;
  MAKEPLAYERLIST(0);
  PLAYERCURSORY = row;
  PLAYERFIRSTLINE = first;
  const LISTENTRY* now = CURSORENTRY();
  if (record >= 0 && (!now || now->RECORD != record)) {
    for (int n = 0; n < PLAYERLISTLINES; ++n)
      if (PLAYERITABLE[n].RECORD == record) {
        SHOWENTRY(n);
        break;
      }
  }
  if (PLAYERFIRSTLINE + PLAYERCURSORY >= PLAYERLISTLINES) CURSOREND();
  SHOWFULLLIST();
  STATUSNOTE(note);
}

}  // namespace

std::string CHANGENAME(int key, int32_t markedPlayer) {
  switch (key) {
    case console::keys::ENTER: case 'E': case 'e':
      return "edit of " + columnText() + ", " + underCursor();
    case '1': case '2': case '5': case '6':
      return BULKNAMES[key - '1'] + std::string(key >= '5' ? " (" + columnText() + ")" : "");
    case '3': case '4':
      return BULKNAMES[key - '1'] + std::string(", ") + underCursor();
    case 'T':
      if (markedPlayer < 0) break;
      return "trade of " + PLAYERNAME(static_cast<uint16_t>(markedPlayer)) + " for " + underCursor();
    case 'L': case 'l':
      return "line editor change";
    default: break;
  }
  return "change";
}

void UNDOKEY() {
  const std::string what = HISTORYUNDO(HISTORYLIST);
  if (what.empty()) {
    STATUSNOTE("Nothing to undo");
    return;
  }
  showChanged("Undone: " + what);
}

void REDOKEY() {
  const std::string what = HISTORYREDO(HISTORYLIST);
  if (what.empty()) {
    STATUSNOTE("Nothing to redo");
    return;
  }
  showChanged("Redone: " + what);
}
