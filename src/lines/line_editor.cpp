// The line editor: the team's players in a grid at the top, its 13 lines below, a player
// cursor for scratching and a line cursor for placing, one of them active at a time.
#include "lines/line_editor.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/help.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "db/player_layout.h"
#include "db/history.h"
#include "db/names.h"
#include "db/saving.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/line_check.h"
#include "lines/line_tables.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

int16_t LEDITX = 0;
int16_t LEDITY = 0;
int16_t LEDITMODE = 0;

namespace {

constexpr int16_t FIRSTLINECELL = 2;  // LINEDATA2 entry of "Forward line 1", position 1
constexpr int GRIDTOPROW = 3;
constexpr int GRIDCELLWIDTH = 26;

uint8_t* shownTeam() { return TEAMRECORD(TEAMTABLE, TEAM); }

LINEGRID gridFor(int16_t entries) {
  LINEGRID grid{};
  const int16_t shown = entries < GRIDCOLUMNS * GRIDMAXROWS ? entries : GRIDCOLUMNS * GRIDMAXROWS;
  grid.SHOWN = shown < 0 ? 0 : shown;
  grid.ROWS = static_cast<int16_t>((grid.SHOWN + 2) / 3);
  for (int i = 0; i < grid.SHOWN; ++i) grid.OCCUPIED[i / grid.ROWS][i % grid.ROWS] = 1;
  return grid;
}

// After a change of team: back up the column, then left, until the cursor stands on a
// player. A team without players leaves the cursor where it is.
void pullBackPlayerCursor(const LINEGRID& grid) {
  if (grid.SHOWN == 0) return;
  if (LEDITX < 0) LEDITX = 0;
  if (LEDITX >= GRIDCOLUMNS) LEDITX = GRIDCOLUMNS - 1;
  if (LEDITY < 0) LEDITY = 0;
  if (LEDITY >= GRIDMAXROWS) LEDITY = GRIDMAXROWS - 1;
  while (!GRIDOCCUPIED(grid, LEDITX, LEDITY)) {
    if (LEDITY > 0)
      --LEDITY;
    else
      --LEDITX;
  }
}

// The first roster slot of the shown team that holds the player, or -1.
int rosterSlotOf(const uint8_t* team, uint16_t player) {
  for (int j = 0; j < ROSTERSLOTS; ++j)
    if (ROSTERPLAYER(team, static_cast<uint8_t>(j)) == player) return j;
  return -1;
}

// Scratches the roster slot, or unscratches it; the scratch slots stay packed at the front.
void toggleScratch(uint8_t* team, uint8_t slot) {
  uint8_t* scratches = team + SCRATCHES;
  for (int k = 0; k < SCRATCHSLOTS; ++k) {
    if (scratches[k] != slot) continue;
    for (int m = k; m + 1 < SCRATCHSLOTS; ++m) scratches[m] = scratches[m + 1];
    scratches[SCRATCHSLOTS - 1] = NOPLAYER;
    MODIFIED = 1;
    return;
  }
  for (int k = 0; k < SCRATCHSLOTS; ++k) {
    if (scratches[k] != NOPLAYER) continue;
    scratches[k] = slot;
    MODIFIED = 1;
    return;
  }
  // All 8 scratch slots in use: nothing changes.
}

// Enter: scratch or unscratch the selected player, or place him at the line cursor.
void enterKey(const LINEGRID& grid, int16_t lineCursor) {
  if (!GRIDOCCUPIED(grid, LEDITX, LEDITY)) return;  // no player to select
  uint8_t* team = shownTeam();
  const uint16_t player = PLAYERITABLE[LEDITX * grid.ROWS + LEDITY].RECORD;
  const int slot = rosterSlotOf(team, player);
  if (slot < 0) return;
  if (LEDITMODE == 0) {
    toggleScratch(team, static_cast<uint8_t>(slot));
    return;
  }
  uint8_t& cell = team[LINEBLOCK + LINEDATA2[lineCursor][LINECELLSLOT]];
  cell = cell == slot ? NOPLAYER : static_cast<uint8_t>(slot);
  MODIFIED = 1;
}

void arrowKey(int scanCode, const LINEGRID& grid, int16_t* lineCursor) {
  const uint8_t* entry = LINEDATA2[*lineCursor];
  if (LEDITMODE == 1) {
    switch (scanCode) {
      case console::keys::UP: *lineCursor = static_cast<int16_t>(*lineCursor - entry[LINECELLUP]); break;
      case console::keys::DOWN: *lineCursor = static_cast<int16_t>(*lineCursor + entry[LINECELLDOWN]); break;
      case console::keys::LEFT:
        if (LINEDATA2[*lineCursor - 1][LINECELLCOLUMN] != 0) --*lineCursor;
        break;
      case console::keys::RIGHT:
        if (LINEDATA2[*lineCursor + 1][LINECELLCOLUMN] != 0) ++*lineCursor;
        break;
    }
    return;
  }
  if (grid.SHOWN == 0) return;  // the player cursor has nowhere to go
  switch (scanCode) {
    case console::keys::UP:
      if (LEDITY > 0) --LEDITY;
      break;
    case console::keys::DOWN:
      if (GRIDOCCUPIED(grid, LEDITX, static_cast<int16_t>(LEDITY + 1))) ++LEDITY;
      break;
    case console::keys::LEFT:
      if (LEDITX > 0) --LEDITX;
      break;
    case console::keys::RIGHT:
      if (GRIDOCCUPIED(grid, static_cast<int16_t>(LEDITX + 1), LEDITY)) ++LEDITX;
      break;
  }
}

void stepTeam(int16_t step, LINEGRID* grid) {
  if (TEAMLISTLINES <= 0) return;
  int next = TEAMCNT + step;
  if (next >= TEAMLISTLINES || next < 0) next = step > 0 ? 0 : TEAMLISTLINES - 1;
  TEAMCNT = static_cast<int16_t>(next);
  TEAM = static_cast<int16_t>(TEAMITABLE[TEAMCNT].RECORD);
  LINEEDITLIST(grid);
  pullBackPlayerCursor(*grid);
}

// One line cell: " ? " for an empty position, jersey number and position letter for a
// player, "!! " in light red for a byte that names no rostered player.
void drawLineCell(const uint8_t* team, uint8_t slotNumber, int column, int row,
                  int16_t lineCursor) {
  const bool underCursor =
      LINEDATA2[lineCursor][LINECELLCOLUMN] == column && LINEDATA2[lineCursor][LINECELLROW] == row;
  const int background = !underCursor ? 0 : LEDITMODE == 1 ? 6 : 5;
  const LINECELL cell = LINECELLOF(team, slotNumber);
  SETCOLOR(static_cast<int16_t>(cell.BROKEN ? 12 : 7), static_cast<int16_t>(background));
  SETPOSITION(static_cast<int16_t>(column), static_cast<int16_t>(row));
  CPUTS(cell.TEXT);
  SETCOLOR(7, 0);
}

// The name the undo history gives the change the key is about to make.
std::string changeName(int key, const LINEGRID& grid, int16_t lineCursor) {
  if (key != console::keys::ENTER || !GRIDOCCUPIED(grid, LEDITX, LEDITY)) return "line editor change";
  const std::string player = PLAYERNAME(PLAYERITABLE[LEDITX * grid.ROWS + LEDITY].RECORD);
  const std::string team = TEAMNAME(TEAM);
  if (LEDITMODE == 0) return "scratch change of " + player + ", " + team;
  std::string line = "a line";
  int labelColumn = 0;  // the line is the one whose label stands nearest left of the cell
  for (int l = 0; l < 13; ++l) {
    const uint8_t* data = LINEDATA1 + 4 * l;
    if (data[1] == LINEDATA2[lineCursor][1] && data[0] <= LINEDATA2[lineCursor][0] &&
        data[0] >= labelColumn) {
      labelColumn = data[0];
      line = LINETEXT1[l];
    }
  }
  return "line change: " + player + " at " + line + ", " + team;
}

std::string undoOrRedo(const std::string& what, const char* done, const char* none) {
  return what.empty() ? none : done + what;
}

}  // namespace

LINECELL LINECELLOF(const uint8_t* team, uint8_t slotNumber) {
  LINECELL cell{ROSTERPLAYER(team, slotNumber), false, {}};
  if (slotNumber == NOPLAYER) {
    cell.PLAYER = -1;
    strcpy(cell.TEXT, " ? ");
  } else if (cell.PLAYER < 0) {
    cell.BROKEN = true;
    strcpy(cell.TEXT, "!! ");
  } else {
    const uint8_t* key = KEYTABLE + cell.PLAYER;
    const uint8_t position = key[POSITION];
    snprintf(cell.TEXT, sizeof cell.TEXT, "%2d%c", key[JERSEYNUMBER], position ? position : ' ');
  }
  return cell;
}

int16_t GRIDOCCUPIED(const LINEGRID& grid, int16_t column, int16_t row) {
  if (column < 0 || column >= GRIDCOLUMNS || row < 0 || row >= GRIDMAXROWS) return 0;
  return grid.OCCUPIED[column][row];
}

void LINEEDITLIST(LINEGRID* grid) {
  // The editor lists players whatever kind the browser shows; its settings come back after.
  const uint16_t flag = FLAG;
  const int16_t sortType = SORTTYPE, sortMode = SORTMODE, kind = SORTCNT;
  FLAG = static_cast<uint16_t>(FLAG & ~FLAGALL);
  SORTTYPE = PLAYERCOLJERSEYNUMBER;
  SORTMODE = 1;
  SORTCNT = KINDPLAYERS;
  MAKEPLAYERLIST(1);
  FLAG = flag;
  SORTTYPE = sortType;
  SORTMODE = sortMode;
  SORTCNT = kind;
  *grid = gridFor(PLAYERLISTLINES);
}

void LINETEAMS(int16_t lineCursor) {
  const uint8_t* team = shownTeam();
  const LINEGRID grid = gridFor(PLAYERLISTLINES);

  // Players are shown as scratched by jersey number. A scratch byte that names no rostered
  // player still counts as a scratch but marks nobody.
  int scratchJerseys[SCRATCHSLOTS];
  int scratchedPlayers = 0, scratches = 0;
  for (int k = 0; k < SCRATCHSLOTS; ++k) {
    const uint8_t slotNumber = team[SCRATCHES + k];
    if (slotNumber == NOPLAYER) continue;
    ++scratches;
    const int32_t player = ROSTERPLAYER(team, slotNumber);
    if (player >= 0) scratchJerseys[scratchedPlayers++] = KEYTABLE[player + JERSEYNUMBER];
  }

  SETCOLOR(7, 0);
  SETPOSITION(1, 1);
  CENTER(TEAMNAME(TEAM).c_str());
  SETPOSITION(1, 2);
  CPUTS(SPACE);

  // Every listed player counts, also those beyond the 30 the grid can show.
  int skaters = 0, goalies = 0;
  for (int i = 0; i < PLAYERLISTLINES; ++i) {
    const uint8_t* key = KEYTABLE + PLAYERITABLE[i].RECORD;
    bool scratched = false;
    for (int s = 0; s < scratchedPlayers; ++s)
      if (key[JERSEYNUMBER] == scratchJerseys[s]) scratched = true;
    if (!scratched) {
      if (key[POSITION] == GOALIELETTER)
        ++goalies;
      else
        ++skaters;
    }
    if (i >= grid.SHOWN) continue;

    SETCOLOR(scratched ? 12 : 7, 0);
    if (i == LEDITX * grid.ROWS + LEDITY && GRIDOCCUPIED(grid, LEDITX, LEDITY))
      SETCOLOR(OLDFRONT, LEDITMODE == 0 ? 6 : 5);
    const uint8_t position = key[POSITION] ? key[POSITION] : ' ';
    char text[64];
    snprintf(text, sizeof text, "%c %2d %s", position, key[JERSEYNUMBER],
             PLAYERNAME(PLAYERITABLE[i].RECORD).c_str());
    SETPOSITION(static_cast<int16_t>(1 + GRIDCELLWIDTH * (i / grid.ROWS)),
                static_cast<int16_t>(GRIDTOPROW + i % grid.ROWS));
    CPRINTF("%-25.25s", text);
    SETCOLOR(7, 0);
  }
  // Blank every cell without a player, so that no name of an earlier team remains.
  for (int16_t column = 0; column < GRIDCOLUMNS; ++column)
    for (int16_t row = 0; row < GRIDMAXROWS; ++row) {
      if (GRIDOCCUPIED(grid, column, row)) continue;
      SETPOSITION(static_cast<int16_t>(1 + GRIDCELLWIDTH * column),
                  static_cast<int16_t>(GRIDTOPROW + row));
      CPRINTF("%25s", "");
    }

  char counts[80];
  snprintf(counts, sizeof counts, "Players %2d Goalies %2d Scratches %2d", skaters, goalies,
           scratches);
  SETPOSITION(1, 13);
  CPRINTF("%-40s", counts);

  for (int line = 0; line < LINECOUNT; ++line) {
    int slot = LINEFIRSTSLOT(line);
    const uint8_t* label = LINELABEL(line);
    SETCOLOR(7, 0);
    SETPOSITION(label[LINELABELCOLUMN], label[LINELABELROW]);
    CPUTS(LINETEXT1[line]);
    int column = label[LINELABELCOLUMN] + static_cast<int>(strlen(LINETEXT1[line])) + 2;
    for (int p = 0; p < label[LINEPOSITIONS]; ++p, ++slot, column += 4)
      drawLineCell(team, team[LINEBLOCK + slot], column, label[LINELABELROW], lineCursor);
  }
}

namespace {

namespace k = console::keys;

// What the editor's keys work on beyond its cursors and mode (LEDITX, LEDITY, LEDITMODE).
struct LineEditorScreen {
  LINEGRID grid{};
  int16_t lineCursor = FIRSTLINECELL;
  std::string note;  // what z or Z did, on row 2 until the next key
  std::string refusal;  // why a change was refused, on row 1 until the next key
  bool leaving = false;
};

void arrows(LineEditorScreen& s, int code) { arrowKey(SCANCODEOF(code), s.grid, &s.lineCursor); }
void switchCursor(LineEditorScreen&, int) { LEDITMODE = static_cast<int16_t>(1 - LEDITMODE); }
void enter(LineEditorScreen& s, int) { enterKey(s.grid, s.lineCursor); }
void team(LineEditorScreen& s, int code) { stepTeam(code == '+' ? 1 : -1, &s.grid); }
void check(LineEditorScreen&, int) { CHECKLINES(TEAM); }
void undoRedo(LineEditorScreen& s, int code) {
  s.note = code == 'z' ? undoOrRedo(HISTORYUNDO(HISTORYLINES), "Undone: ", "Nothing to undo here")
                       : undoOrRedo(HISTORYREDO(HISTORYLINES), "Redone: ", "Nothing to redo here");
}
void save(LineEditorScreen&, int) {
  SAVE(1);
  HISTORYSAVEDONE();
}
void leave(LineEditorScreen& s, int) { s.leaving = true; }
void help(LineEditorScreen& s, int);

// The gate of every row that changes a table: a read-only copy that cannot take the lock now
// refuses the key and says why.
bool changeRefused(LineEditorScreen& s) {
  return !REGAINLOCK(&s.refusal);
}

// The keys of the line editor, in the order of its help window.
constexpr KEYENTRY<LineEditorScreen> LINEEDITORKEYS[] = {
    {{EXTKEY(k::UP), EXTKEY(k::DOWN), EXTKEY(k::LEFT), EXTKEY(k::RIGHT)}, "arrows",
     "move the active cursor", arrows},
    {{' '}, "Space", "player cursor or line cursor", switchCursor},
    {{k::ENTER}, "Enter", "player cursor: scratch or unscratch the player", enter, nullptr, nullptr,
     nullptr, ALWAYS<LineEditorScreen>},
    {{}, "", "line cursor: put the player on the position, or off"},
    {{'+', '-'}, "+, -", "next, previous team", team},
    {{'C', 'c'}, "C, c", "check this team's lines", check},
    {{'z', 'Z'}, "z, Z", "undo, redo a change made here", undoRedo, nullptr, nullptr, nullptr,
     ALWAYS<LineEditorScreen>},
    {{'X'}, "X", "save", save},
    {{k::ESC}, "Esc", "back to the list", leave},
    {{EXTKEY(k::F1), '?'}, "F1, ?", "this help", help},
};
static_assert(KEYSUNIQUE(LINEEDITORKEYS));

void help(LineEditorScreen& s, int) {
  SHOWHELP("Keys of the line editor",
           {LEDITMODE == 0 ? "Now: the player cursor (Enter scratches)"
                           : "Now: the line cursor (Enter places the player)"},
           HELPKEYSOF(LINEEDITORKEYS, s));
}

}  // namespace

void LINEEDITOR() {
  LineEditorScreen screen;
  CLEARSCREEN(0);
  LINEEDITLIST(&screen.grid);
  pullBackPlayerCursor(screen.grid);
  LINETEAMS(screen.lineCursor);
  for (;;) {
    const int code = READKEYCODE();
    screen.note.clear();
    screen.refusal.clear();
    const std::string change = changeName(code, screen.grid, screen.lineCursor);
    DISPATCHKEY(LINEEDITORKEYS, screen, code, changeRefused);
    if (screen.leaving) return;
    HISTORYNOTE(change, HISTORYLINES);
    LINETEAMS(screen.lineCursor);
    if (!screen.refusal.empty()) {
      SETPOSITION(1, 1);
      CENTER(screen.refusal.c_str());
    }
    if (!screen.note.empty()) {
      SETPOSITION(1, 2);
      CENTER(screen.note.c_str());
    }
  }
}
