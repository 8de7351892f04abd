// The main loop: shows the list, reads one key at a time and runs each command to the end.
#include "browser/event.h"

#include "browser/bulk_adjust.h"
#include "browser/cursor.h"
#include "browser/find.h"
#include "browser/list_help.h"
#include "browser/list_output.h"
#include "browser/list_view.h"
#include "browser/page_cursor.h"
#include "browser/record_editor.h"
#include "browser/status_line.h"
#include "browser/undo_keys.h"
#include "console/console.h"
#include "console/keys.h"
#include "db/history.h"
#include "db/journal_restore.h"
#include "db/league_lock.h"
#include "db/saving.h"
#include "db/tables.h"
#include "lines/line_check.h"
#include "lines/line_editor.h"
#include "lines/trade.h"
#include "schedule/schedule_screen.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

// Kept for the whole run of the loop.
bool NOTICESHOWN = false;  // a confirmation on row 1 that stands until the next key
int32_t MARKEDPLAYER = -1;
int16_t BULKMINIMUM = 25;
int16_t BULKMAXIMUM = 100;

void rebuild() { MAKEPLAYERLIST(0); }

void rebuildKeepingCursor() {
  const int16_t row = PLAYERCURSORY, first = PLAYERFIRSTLINE;
  MAKEPLAYERLIST(0);
  PLAYERCURSORY = row;
  PLAYERFIRSTLINE = first;
}

bool playerListShown() { return SORTCNT < KINDTEAMS; }

// P: the shown kind keeps its page, sort column and column cursor for the next visit.
void nextListKind() {
  LEAVEPAGE();
  LISTKIND& shown = SORTTABLE[SORTCNT];
  shown.SAVEDPAGE = COLUMNCNT;
  shown.SAVEDSORTTYPE = SORTTYPE;
  shown.SAVEDCURSORX = PLAYERCURSORX;
  SORTCNT = static_cast<int16_t>((SORTCNT + 1) % 3);
  const LISTKIND& next = SORTTABLE[SORTCNT];
  COLUMNCNT = next.SAVEDPAGE;
  SORTTYPE = next.SAVEDSORTTYPE;
  PLAYERCURSORX = next.SAVEDCURSORX;
  ENTERPAGE();
}

void nextPage() {
  LEAVEPAGE();
  COLUMNCNT = static_cast<int16_t>((COLUMNCNT + 1) % SORTTABLE[SORTCNT].PAGECOUNT);
  ENTERPAGE();
  SHOWFULLLIST();
}

void stepTeam(int step) {
  if (TEAMLISTLINES <= 0) return;
  TEAMCNT = static_cast<int16_t>((TEAMCNT + step + TEAMLISTLINES) % TEAMLISTLINES);
  TEAM = static_cast<int16_t>(TEAMITABLE[TEAMCNT].RECORD);
  rebuild();
  SHOWFULLLIST();
}

void stepSortColumn(int step) {
  const int count = SORTTABLE[SORTCNT].COLUMNCOUNT;
  SORTTYPE = static_cast<int16_t>((SORTTYPE + step + count) % count);
  rebuildKeepingCursor();
  SHOWFULLLIST();
}

void toggleChanges() {
  FLAG ^= FLAGCHANGES;
  if ((FLAG & FLAGCHANGES) && (!OLDSEASONTABLE || !OLDTEAMTABLE)) {
    FLAG &= ~FLAGCHANGES;
    WAITMESSAGE("No teams.old and/or season.old");
  }
  rebuild();
  SHOWFULLLIST();
}

void openLineEditor() {
  if (SORTCNT == KINDTEAMS) nextListKind();  // from the teams P leads to the players
  rebuild();
  CLEARSCREEN(0);
  LINEEDITOR();
  rebuild();
  CLEARSCREEN(-1);
  SHOWFULLLIST();
}

void openSchedule() {
  CLEARSCREEN(0);
  SCHEDULE();
  CLEARSCREEN(-1);
  SHOWFULLLIST();
}

void toggleScreenHeight() {
  SCREENLINES = SCREENLINES == 21 ? 46 : 21;
  CLEARSCREEN(-1);
  KEEPCURSORVISIBLE();
  SHOWFULLLIST();
}

void markForTrade() {
  const LISTENTRY* entry = CURSORENTRY();
  if (!entry) return;
  MARKEDPLAYER = -1;
  if (playerListShown()) MARKEDPLAYER = entry->RECORD;
}

void trade() {
  const LISTENTRY* entry = CURSORENTRY();
  if (!playerListShown() || MARKEDPLAYER == -1 || !entry) return;
  TRADEPLAYER(static_cast<uint16_t>(MARKEDPLAYER), entry->RECORD);
  rebuildKeepingCursor();
  SHOWFULLLIST();
}

// Leaving with unsaved changes: y saves and leaves once the save completed (a failed save
// keeps the changes and stays), n leaves without saving, Esc stays; any other key leaves
// the question standing. A read-only copy asks whether to leave without them instead.
bool leaveConfirmed() {
  if (MODIFIED == 0) return true;
  // A read-only copy may save after all when the other copy has quit meanwhile and left
  // every file as this copy read it.
  std::string why;
  if (READONLY && !REGAINLOCK(&why)) return ASK(READONLYQUIT) == 1;
  MESSAGE("Do you want to save changes?");
  for (;;) {
    const int key = GETKEY();
    if (key == console::keys::EXTENDED) {
      GETKEY();
    } else if (key == 'y' || key == 'Y') {
      SAVE(0);
      return MODIFIED == 0;
    } else if (key == 'n' || key == 'N') {
      return true;
    } else if (key == console::keys::ESC) {
      return false;
    }
  }
}

void extendedKey(int scan) {
  namespace k = console::keys;
  bool redraw = true;
  switch (scan) {
    case k::HOME: CURSORHOME(); break;
    case k::UP: redraw = CURSORUP(); break;
    case k::PGUP: PAGEUP(); break;
    case k::LEFT: COLUMNLEFT(); break;
    case k::RIGHT: COLUMNRIGHT(); break;
    case k::END: CURSOREND(); break;
    case k::DOWN: redraw = CURSORDOWN(); break;
    case k::PGDN: PAGEDOWN(); break;
    case k::F1: LISTHELP(); redraw = false; break;
    case k::F3: FINDAGAIN(); redraw = false; break;
    default: redraw = false;
  }
  if (redraw) SHOWFULLLIST();
}

// Returns false when the user quits.
bool characterKey(int key) {
  switch (key) {
    case console::keys::ENTER:
    case 'E':
    case 'e':
      if (!CURSORENTRY()) break;
      CURSORLINEON();
      EDITOI();
      SHOWFULLLIST();
      break;
    case '1': case '2': case '3': case '4': case '5': case '6':
      MULTIATTRIBUTE(static_cast<int16_t>(key - '1'), BULKMINIMUM, BULKMAXIMUM);
      break;
    case '7':
      MULTIATTRIBLIMIT(&BULKMINIMUM, &BULKMAXIMUM);
      SHOWFULLLIST();
      break;
    case '*':
      FLAG ^= FLAGALL;
      rebuild();
      SHOWFULLLIST();
      break;
    case '+': stepTeam(+1); break;
    case '-': stepTeam(-1); break;
    case '/':
      SORTMODE = static_cast<int16_t>(1 - SORTMODE);
      rebuild();
      SHOWFULLLIST();
      break;
    case '<': stepSortColumn(-1); break;
    case '>': stepSortColumn(+1); break;
    case 'C': case 'c':
      CHECKLINES(-1);
      SHOWFULLLIST();
      break;
    case 'I': case 'i': toggleChanges(); break;
    case 'L': case 'l': openLineEditor(); break;
    case 'M': case 'm': toggleScreenHeight(); break;
    case 'O': case 'o': nextPage(); break;
    case 'P': case 'p':
      nextListKind();
      rebuild();
      SHOWFULLLIST();
      break;
    case 'Q': case 'q': case console::keys::ESC:
      if (!leaveConfirmed()) {
        SHOWFULLLIST();
        break;
      }
      CLEARSCREEN(0);
      return false;
    case 'S': case 's': openSchedule(); break;
    case 'T': trade(); break;
    case 't': markForTrade(); break;
    case 'U': case 'u':
      FLAG ^= FLAGPLAYOFFS;
      SELECTCOLUMNTABLES();
      rebuild();
      SHOWFULLLIST();
      break;
    case 'W': case 'w': NOTICESHOWN = WRITELIST(); break;
    case '?': LISTHELP(); break;
    case 'F': case 'f': FINDPROMPT(); break;
    case 'X':
      SAVE(1);
      HISTORYSAVEDONE();
      SHOWFULLLIST();
      break;
    case 'z': UNDOKEY(); break;
    case 'Z': REDOKEY(); break;
    default: break;
  }
  return true;
}

}  // namespace

void EVENT() {
  NOTICESHOWN = false;
  MARKEDPLAYER = -1;
  BULKMINIMUM = 25;
  BULKMAXIMUM = 100;
  CLEARSCREEN(0);
  SCREENLINES = 21;
  SCREENYORIGIN = 3;
  RESETPAGECURSORS();
  RESETFIND();
  HISTORYSTART();
  CLEARSTATUSNOTE();  // a note is of this run's last command, never an earlier run's
  rebuild();
  SHOWFULLLIST();
  // Unsaved changes of a run that ended without a save: restored, put aside, or (Esc) the
  // program ends before anything is touched.
  if (!OFFERJOURNAL()) {
    CLEARSCREEN(0);
    return;
  }
  if (MODIFIED) {
    rebuild();
    SHOWFULLLIST();
  }
  if (!STARTNOTICE.empty()) {  // read-only, or an interrupted save completed: until the next key
    // A notice of two rows holds a line break.
    const size_t end = STARTNOTICE.find('\n');
    MESSAGE(STARTNOTICE.substr(0, end).c_str());
    if (end != std::string::npos) {
      SETPOSITION(1, 2);
      CENTER(STARTNOTICE.substr(end + 1).c_str());
    }
    NOTICESHOWN = true;
  }

  for (;;) {
    CURSORLINEON();
    SHOWSTATUSLINE(MARKEDPLAYER);
    int key = GETKEY();
    CLEARSTATUSNOTE();
    if (NOTICESHOWN) {
      NOTICESHOWN = false;
      SHOWFULLLIST();
    }
    CURSORLINEOFF();
    if (TAKEFINDNOTICE()) SHOWFULLLIST();  // "Not found" gives the title row back
    // Every change a command makes becomes one step of the undo history.
    if (key == console::keys::EXTENDED) {
      extendedKey(GETKEY());
      HISTORYNOTE("change", HISTORYLIST);
    } else {
      const std::string change = CHANGENAME(key, MARKEDPLAYER);
      if (!characterKey(key)) return;
      HISTORYNOTE(change, HISTORYLIST);
    }
  }
}
