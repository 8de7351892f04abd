// The main loop: shows the list, reads one key at a time and runs each command to the end.
#include "browser/event.h"

#include "browser/bulk_adjust.h"
#include "browser/cursor.h"
#include "browser/find.h"
#include "browser/list_filter.h"
#include "browser/list_help.h"
#include "browser/list_output.h"
#include "browser/list_view.h"
#include "browser/page_cursor.h"
#include "browser/record_editor.h"
#include "browser/status_line.h"
#include "browser/undo_keys.h"
#include "console/console.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "console/screen.h"
#include "db/history.h"
#include "db/journal_restore.h"
#include "db/league_lock.h"
#include "db/saving.h"
#include "db/snapshot.h"
#include "db/tables.h"
#include "lines/line_check.h"
#include "lines/line_editor.h"
#include "lines/trade.h"
#include "schedule/schedule_screen.h"
#include "stats/columns.h"
#include "stats/header_cells.h"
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
    WAITMESSAGE("No teams.old and/or season.old: N takes a snapshot");
  }
  rebuild();
  SHOWFULLLIST();
}

// N: season.old and teams.old become the statistics as they are now; Changes then shows
// what changes from here.
void takeSnapshot() {
  if (TAKESNAPSHOT()) rebuildKeepingCursor();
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

// The list in a screen of its new height, the cursor on its entry and the page as full as
// the list allows.
void layOutAgain() {
  CLEARSCREEN(-1);
  KEEPCURSORVISIBLE();
  CHECKCURSOREND();
  SHOWFULLLIST();
}

// M: 25 rows, or tall; kept through later changes of the terminal's size.
void toggleScreenHeight() {
  SCREENHEIGHT = SCREENLINES > 21 ? SHORTSCREEN : TALLSCREEN;
  FITSCREENLINES();
  layOutAgain();
}

// The terminal changed its size (perhaps while another screen had it).
void followTerminal() {
  if (FITSCREENLINES()) layOutAgain();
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
  // Once made, the mark has done its work; a trade declined keeps it for another try.
  if (TRADEPLAYER(static_cast<uint16_t>(MARKEDPLAYER), entry->RECORD)) MARKEDPLAYER = -1;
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
  QUESTION("Do you want to save changes?");
  switch (ANSWERTHREE("back to the list")) {
    case 1:
      SAVE(0);
      return MODIFIED == 0;
    case 0:
      return true;
    default:
      return false;
  }
}

// What the keys of the list work on beyond the program's state.
struct ListScreen {
  bool leaving = false;  // Q or Esc was confirmed
};

bool playersListed(const ListScreen&) { return SORTCNT != KINDTEAMS; }
bool ratingsListed(const ListScreen& s) { return playersListed(s) && COLUMNCNT == RATINGSPAGE; }

// A command that needs neither the screen nor the key.
template <void (*COMMAND)()>
void only(ListScreen&, int) {
  COMMAND();
}

void upDown(ListScreen&, int code) {
  if (code == EXTKEY(console::keys::UP) ? CURSORUP() : CURSORDOWN()) SHOWFULLLIST();
}
void pageUpDown(ListScreen&, int code) {
  if (code == EXTKEY(console::keys::PGUP))
    PAGEUP();
  else
    PAGEDOWN();
  SHOWFULLLIST();
}
void homeEnd(ListScreen&, int code) {
  if (code == EXTKEY(console::keys::HOME))
    CURSORHOME();
  else
    CURSOREND();
  SHOWFULLLIST();
}
void leftRight(ListScreen&, int code) {
  if (code == EXTKEY(console::keys::LEFT))
    COLUMNLEFT();
  else
    COLUMNRIGHT();
  SHOWFULLLIST();
}
void edit(ListScreen&, int) {
  if (!CURSORENTRY()) return;
  CURSORLINEON();
  EDITOI();
  SHOWFULLLIST();
}
void undoRedo(ListScreen&, int code) {
  if (code == 'z')
    UNDOKEY();
  else
    REDOKEY();
}
void listKind(ListScreen&, int) {
  nextListKind();
  rebuild();
  SHOWFULLLIST();
}
void sortColumn(ListScreen&, int code) { stepSortColumn(code == '<' ? -1 : +1); }
void sortOrder(ListScreen&, int) {
  SORTMODE = static_cast<int16_t>(1 - SORTMODE);
  rebuild();
  SHOWFULLLIST();
}
void team(ListScreen&, int code) { stepTeam(code == '+' ? +1 : -1); }
void allTeams(ListScreen&, int) {
  FLAG ^= FLAGALL;
  rebuild();
  SHOWFULLLIST();
}
const char* allTeamsText(const ListScreen&) {
  return FLAG & FLAGALL ? "one team's players" : "all teams' players";
}
void playOffs(ListScreen&, int) {
  FLAG ^= FLAGPLAYOFFS;
  SELECTCOLUMNTABLES();
  rebuild();
  SHOWFULLLIST();
}
void checkLines(ListScreen&, int) {
  CHECKLINES(-1);
  SHOWFULLLIST();
}
void bulkAdjust(ListScreen&, int code) {
  MULTIATTRIBUTE(static_cast<int16_t>(code - '1'), BULKMINIMUM, BULKMAXIMUM);
}
void bulkRange(ListScreen&, int) {
  MULTIATTRIBLIMIT(&BULKMINIMUM, &BULKMAXIMUM);
  SHOWFULLLIST();
}
void writeList(ListScreen&, int) { NOTICESHOWN = WRITELIST(); }
void viewFilter(ListScreen&, int) { NOTICESHOWN = FILTERPROMPT(); }
void save(ListScreen&, int) {
  SAVE(1);
  HISTORYSAVEDONE();
  SHOWFULLLIST();
}
void quit(ListScreen& s, int) {
  if (!leaveConfirmed()) {
    SHOWFULLLIST();
    return;
  }
  CLEARSCREEN(0);
  s.leaving = true;
}

// The mouse on the list: a click on a row puts the cursor on its entry (and the column
// cursor on an editable column clicked), a click on the header row sorts by the column
// clicked (a second click turns the direction), the wheel scrolls three rows. A click
// anywhere else does nothing. The rows are where SHOWFULLLIST draws them, however many.
void mouse(ListScreen&, int) {
  const console::MouseEvent& m = MOUSEEVENT;
  const int x = m.column - 1, headerRow = SCREENYORIGIN + 1, line = m.row - (SCREENYORIGIN + 2);
  if (x < 0 || x >= console::COLUMNS) return;
  if (m.action != console::MouseAction::CLICK) {
    if (SCROLLLIST(m.action == console::MouseAction::WHEELUP ? -3 : +3)) SHOWFULLLIST();
  } else if (m.row == headerRow) {
    const int16_t column = HEADERCOLUMNAT(SORTCNT, COLUMNCNT, x);
    if (column < 0) return;
    if (column == SORTTYPE) {
      SORTMODE = static_cast<int16_t>(1 - SORTMODE);
      rebuild();
    } else {
      SORTTYPE = column;
      rebuildKeepingCursor();
    }
    SHOWFULLLIST();
  } else if (line >= 0 && line < SCREENLINES && PLAYERFIRSTLINE + line < PLAYERLISTLINES) {
    PLAYERCURSORY = static_cast<int16_t>(line);
    const LISTKIND& kind = SORTTABLE[SORTCNT];
    for (int16_t c = 0; c < kind.COLUMNCOUNT; ++c)
      if (CURSORCOLUMN(c) && x >= kind.COLUMNS[c].FIRSTX && x <= kind.COLUMNS[c].LASTX) PLAYERCURSORX = c;
    SHOWFULLLIST();
  }
}
void help(ListScreen&, int);

// The gate of every row that changes a table: a read-only copy that cannot take the lock now
// says why on row 1, until the next key, and the key does nothing.
bool changeRefused(ListScreen&) {
  std::string why;
  if (REGAINLOCK(&why)) return false;
  MESSAGE(why.c_str());
  NOTICESHOWN = true;
  return true;
}

namespace k = console::keys;

// The keys of the list screen, in the order of its help window. A row listed only for some
// lists still works on the others, where its command decides: 1 to 6 do nothing off the
// Ratings page, 7 sets their range anywhere, * switches what the players' lists will show.
constexpr KEYENTRY<ListScreen> LISTKEYS[] = {
    {{EXTKEY(k::UP), EXTKEY(k::DOWN)}, "Up, Down", "cursor up, down", upDown},
    {{EXTKEY(k::PGUP), EXTKEY(k::PGDN)}, "PgUp, PgDn", "page up, down", pageUpDown},
    {{EXTKEY(k::HOME), EXTKEY(k::END)}, "Home, End", "first, last entry", homeEnd},
    {{EXTKEY(k::LEFT), EXTKEY(k::RIGHT)}, "Left, Right", "column to edit", leftRight},
    {{k::ENTER, 'E', 'e'}, "Enter, E", "edit the value", edit, nullptr, nullptr, nullptr, ALWAYS<ListScreen>},
    {{'F', 'f'}, "F, f", "find a name", only<FINDPROMPT>},
    {{EXTKEY(k::F3)}, "F3", "find the next match", only<FINDAGAIN>},
    {{'V', 'v'}, "V", "filter rows by values", viewFilter},
    {{'z', 'Z'}, "z, Z", "undo, redo a change", undoRedo, nullptr, nullptr, nullptr, ALWAYS<ListScreen>},
    {{'P', 'p'}, "P", "players, goalies, teams", listKind},
    {{'O', 'o'}, "O", "next page", only<nextPage>},
    {{'<', '>'}, "<, >", "sort column", sortColumn},
    {{'/'}, "/", "ascending, descending", sortOrder},
    {{'+', '-'}, "+, -", "next, previous team", team},
    {{'*'}, "*", nullptr, allTeams, playersListed, nullptr, allTeamsText},
    {{'U', 'u'}, "U", "play-offs or season", playOffs},
    {{'I', 'i'}, "I", "changes since .old", only<toggleChanges>},
    {{'N', 'n'}, "N", "snapshot stats to .old", only<takeSnapshot>},
    {{'C', 'c'}, "C", "check every team's lines", checkLines},
    {{'L', 'l'}, "L", "line editor", only<openLineEditor>},
    {{'S', 's'}, "S", "schedule", only<openSchedule>},
    {{'M', 'm'}, "M", "25 rows or taller", only<toggleScreenHeight>},
    {{'t'}, "t", "mark for a trade", only<markForTrade>, playersListed, nullptr, nullptr, playersListed},
    {{'T'}, "T", "trade marked for this one", only<trade>, playersListed, nullptr, nullptr, playersListed},
    {{'1', '2'}, "1, 2", "all listed: ratings -, +", bulkAdjust, ratingsListed, nullptr, nullptr, ratingsListed},
    {{'3', '4'}, "3, 4", "this player: ratings -, +", bulkAdjust, ratingsListed, nullptr, nullptr, ratingsListed},
    {{'5', '6'}, "5, 6", "this column: all -, +", bulkAdjust, ratingsListed, nullptr, nullptr, ratingsListed},
    {{'7'}, "7", "range for 1 to 6", bulkRange, ratingsListed},
    {{'W', 'w'}, "W", "write the list to a file", writeList},
    {{'X'}, "X", "save", save},
    {{'Q', 'q', k::ESC}, "Q, Esc", "quit", quit},
    {{EXTKEY(k::F1), '?'}, "F1, ?", "this help", help},
    {{EXTKEY(k::MOUSE)}, "", "", mouse, NOTLISTED<ListScreen>},
};
static_assert(KEYSUNIQUE(LISTKEYS));

// A resize while it is open lays the list out for the new size under a window laid out anew.
void help(ListScreen& s, int) {
  while (LISTHELP(HELPKEYSOF(LISTKEYS, s))) {
    followTerminal();
    SHOWSTATUSLINE(MARKEDPLAYER);
  }
}

}  // namespace

void EVENT() {
  NOTICESHOWN = false;
  MARKEDPLAYER = -1;
  BULKMINIMUM = 25;
  BULKMAXIMUM = 100;
  SCREENHEIGHT = FOLLOWTERMINAL;
  SCREENLINES = 21;
  FITSCREENLINES();
  CLEARSCREEN(-1);
  SCREENYORIGIN = 3;
  RESETPAGECURSORS();
  RESETFIND();
  RESETFILTERNOTICES();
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
    followTerminal();
    // A kind that lacks a column of the filter says so the first time it is shown with it.
    if (SHOWFILTERERRORONCE()) NOTICESHOWN = true;
    CURSORLINEON();
    SHOWSTATUSLINE(MARKEDPLAYER);
    int key = GETKEYORRESIZE();
    if (key == console::keys::RESIZED) {
      CURSORLINEOFF();
      continue;
    }
    CLEARSTATUSNOTE();
    if (NOTICESHOWN) {
      NOTICESHOWN = false;
      SHOWFULLLIST();
    }
    CURSORLINEOFF();
    if (TAKEFINDNOTICE()) SHOWFULLLIST();  // "Not found" gives the title row back
    // Every change a command makes becomes one step of the undo history.
    ListScreen screen;
    if (key == console::keys::EXTENDED) {
      DISPATCHKEY(LISTKEYS, screen, EXTKEY(GETKEY()), changeRefused);
      HISTORYNOTE("change", HISTORYLIST);
    } else {
      const std::string change = CHANGENAME(key, MARKEDPLAYER);
      DISPATCHKEY(LISTKEYS, screen, key, changeRefused);
      if (screen.leaving) return;
      HISTORYNOTE(change, HISTORYLIST);
    }
  }
}
