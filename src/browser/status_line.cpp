/*
 * Composes one row of the list screen, with the entry under the cursor or a stored note on the
 * left and up to three marks on the right. SHOWSTATUSLINE measures the right end first, cuts the
 * left text to the room that remains, blanks the row and writes both through put. The note lives
 * in NOTE between calls: drawing leaves it in place, so it hides the entry until CLEARSTATUSNOTE
 * or an empty STATUSNOTE.
 */
#include "browser/status_line.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen.h"
#include "db/league_lock.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

constexpr uint8_t TEXTATTR = 0x07;     // light grey on black, as the titles
constexpr uint8_t WARNINGATTR = 0x0C;  // light red: unsaved changes, read-only
constexpr char UNSAVED[] = "Unsaved changes";
constexpr char READONLYMARK[] = "read-only";

std::string NOTE;

// "Bob Bear, BEA, D #9"; in the team list "Bears (BEA)".
std::string entryText() {
  const LISTENTRY* entry = CURSORENTRY();
  if (!entry) return "";
  if (SORTCNT == KINDTEAMS)
    return TEAMNAME(entry->RECORD) + " (" + TEAMCODETEXT(entry->RECORD, TEAMCODECHARACTERS) + ")";
  // A player's RECORD is a byte offset into KEYTABLE, not an index as for teams.
  const uint8_t* key = KEYTABLE + entry->RECORD;
  std::string text = PLAYERNAME(entry->RECORD) + ", " + TEAMCODETEXT(key[PLAYERTEAM], TEAMCODECHARACTERS) + ", ";
  text += static_cast<char>(key[POSITION] ? key[POSITION] : ' ');
  return text + " #" + std::to_string(key[JERSEYNUMBER]);
}

void put(int column, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= console::COLUMNS; ++i)
    console::screen().setCell(column + static_cast<int>(i), STATUSROW,
                              console::Cell{static_cast<uint8_t>(text[i]), attr});
}

}  // namespace

void SHOWSTATUSLINE(int32_t markedPlayer) {
  // The right end, two blanks apart: the trade mark, then the warnings.
  struct Part {
    std::string text;
    uint8_t attr;
  };
  std::vector<Part> right;
  if (markedPlayer >= 0)
    right.push_back({"Trade: " + PLAYERNAME(static_cast<uint16_t>(markedPlayer)), TEXTATTR});
  if (READONLY != 0) right.push_back({READONLYMARK, WARNINGATTR});
  if (MODIFIED != 0) right.push_back({UNSAVED, WARNINGATTR});
  int rightWidth = 0;
  for (const Part& part : right) rightWidth += static_cast<int>(part.text.size()) + 2;

  // The left part gives way to the right one.
  std::string left = NOTE.empty() ? entryText() : NOTE;
  // With both warnings and no trade mark rightWidth is 9 + 2 + 15 + 2 = 28: the left text gets 51
  // columns, 2 to 52, and the right end runs from 55 to 80.
  const int leftWidth = console::COLUMNS - 1 - rightWidth;
  if (static_cast<int>(left.size()) > leftWidth) left.resize(leftWidth > 0 ? leftWidth : 0);
  // Blanking first removes what a longer text left behind.
  put(1, std::string(console::COLUMNS, ' '), TEXTATTR);
  put(2, left, TEXTATTR);
  int column = console::COLUMNS + 3 - rightWidth;
  for (const Part& part : right) {
    put(column, part.text, part.attr);
    column += static_cast<int>(part.text.size()) + 2;
  }
}

void STATUSNOTE(const std::string& text) { NOTE = text; }

void CLEARSTATUSNOTE() { NOTE.clear(); }
