// The record editor: edits the one stored value under the list cursor. What the value is,
// where it lives and which values it may take all come from the column descriptor, so one
// routine serves every column of the three lists.
#include <cstdio>
#include <cstring>
#include <string>

#include "browser/record_editor.h"
#include "console/console.h"
#include "console/input.h"
#include "db/bytes.h"
#include "db/consistency.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The record that holds a column's value for list entry `record` (a key.db offset in the
// player lists, a team index in the team list).
uint8_t* recordOf(int16_t source, uint16_t record) {
  switch (source) {
    case SOURCEKEY:
    case SOURCENAME:
      return KEYTABLE + record;
    case SOURCEATT:
      return ATTTABLE + GETU16(KEYTABLE + record, ATTOFFSET);
    case SOURCESEASON:
      return SEASONTABLE + GETU16(KEYTABLE + record, SEASONOFFSET);
    case SOURCEPLAYERTEAM:
      return TEAMTABLE + TEAMRECORDSIZE * KEYTABLE[record + PLAYERTEAM];
    case SOURCETEAM:
      return TEAMTABLE + TEAMRECORDSIZE * record;
    default:
      return nullptr;
  }
}

// Edits a NUL-padded text field of `width` bytes. The file may hold a field without a NUL,
// so at most `width` bytes are offered; a changed answer is stored padded with NULs.
void editText(const char* prompt, uint8_t* field, size_t width, int16_t maximum) {
  char text[LONGNAMESIZE + 1] = {};  // the widest name field, and its terminator
  const size_t shown = strnlen(reinterpret_cast<const char*>(field), width);
  std::memcpy(text, field, shown);
  if (!GETSTRING(prompt, text, maximum)) return;
  const size_t length = strnlen(text, static_cast<size_t>(maximum));
  std::memcpy(field, text, length);
  std::memset(field + length, 0, width - length);
  MODIFIED = 1;
}

// Offers one letter and returns the answer's first character in upper case; 0 when the
// answer is empty or Esc cancelled it (the field then stays as it was).
char askLetter(const char* prompt, char offered) {
  char text[2] = {offered, 0};
  bool escaped = false;
  GETSTRING(prompt, text, 1, &escaped);
  return escaped ? 0 : upperAscii(text[0]);
}

// A goalie's attribute and statistics records have another layout than a skater's, so the
// letter may change among the skater positions only.
void editPosition(const char* prompt, uint8_t* key) {
  const uint8_t old = key[POSITION];
  const char answer = askLetter(prompt, static_cast<char>(old));
  if (answer == 0 || !std::strchr("GCDLR", answer)) return;
  const bool wasGoalie = old == GOALIELETTER;
  if (wasGoalie != (answer == GOALIELETTER)) {
    WAITMESSAGE(wasGoalie ? "A goalie can't become a skater" : "A skater can't become a goalie");
    return;
  }
  if (old != static_cast<uint8_t>(answer)) {
    key[POSITION] = static_cast<uint8_t>(answer);
    MODIFIED = 1;
  }
}

// The hand byte: 0 is right, anything else left; the editor writes 0 or 1.
void editHand(const char* prompt, uint8_t* hand) {
  const char answer = askLetter(prompt, *hand ? 'L' : 'R');
  if (answer != 'R' && answer != 'L') return;
  const uint8_t value = answer == 'L' ? 1 : 0;
  if (*hand != value) {
    *hand = value;
    MODIFIED = 1;
  }
}

void editNumber(const char* prompt, const SORTCOLUMN& d, uint8_t* field) {
  const bool rating = d.MINIMUM == RATINGMINIMUM && d.MAXIMUM == RATINGMAXIMUM;
  int32_t value;
  if (d.VALUETYPE == TYPEBYTE)
    value = rating ? 5 * field[0] + 25 : field[0];
  else if (d.VALUETYPE == TYPEWORD)
    value = GETI16(field, 0);
  else
    return;
  bool escaped = false;
  const int32_t entered = GETLONG(prompt, value, d.MINIMUM, d.MAXIMUM, &escaped);
  if (escaped) return;  // the stored value stays exactly as it was, even outside the limits
  if (entered != value) MODIFIED = 1;
  if (d.VALUETYPE == TYPEWORD)
    PUTWORDI(field, 0, static_cast<int16_t>(entered));
  else
    field[0] = static_cast<uint8_t>(rating ? (entered - 25) / 5 : entered);
}

// The file of a source's table, where a value outside the loaded bytes would be lost.
struct SourceFile {
  const uint8_t* table;
  const char* name;
};
SourceFile fileOf(int16_t source) {
  switch (source) {
    case SOURCEATT: return {ATTTABLE, "att.db"};
    case SOURCESEASON: return {SEASONTABLE, "season.db"};
    case SOURCETEAM: return {TEAMTABLE, "teams.db"};
    default: return {KEYTABLE, "key.db"};
  }
}

// A stored offset may point past the end of its file. The value found there lives only in
// memory and would never be saved, so it is not offered for editing.
bool insideFile(const SORTCOLUMN& d, const uint8_t* record) {
  const SourceFile file = fileOf(d.SOURCE);
  const size_t width = d.SOURCE == SOURCENAME ? KEYRECORDSIZE
                       : d.SOURCE == SOURCETEAM && d.OFFSET == LONGNAME
                           ? SHORTNAME + SHORTNAMESIZE - LONGNAME
                       : d.VALUETYPE == TYPEWORD ? 2
                                                 : 1;
  const size_t start = static_cast<size_t>(record - file.table) + (d.SOURCE == SOURCENAME ? 0 : d.OFFSET);
  if (start + width <= TABLELENGTH(file.table)) return true;
  char text[80];
  std::snprintf(text, sizeof text, "The value lies outside '%s'", file.name);
  WAITMESSAGE(text);
  return false;
}

}  // namespace

void EDITOI() {
  SETCOLOR(7, 0);
  const LISTKIND& kind = SORTTABLE[SORTCNT];
  const SORTCOLUMN& d = kind.COLUMNS[PLAYERCURSORX];
  if (d.MINIMUM == 0 && d.MAXIMUM == 0) return;  // computed, or the player's team
  const LISTENTRY* entry = CURSORENTRY();
  if (!entry) return;
  uint8_t* record = recordOf(d.SOURCE, entry->RECORD);
  if (!record || !insideFile(d, record)) return;

  std::string prompt = kind.TEXTS[PLAYERCURSORX];
  if (!prompt.empty()) prompt[0] = upperAscii(prompt[0]);

  if (d.SOURCE == SOURCETEAM && d.OFFSET == LONGNAME) {
    editText("Long name", record + LONGNAME, LONGNAMESIZE, LONGNAMESIZE - 1);
    editText("Short name", record + SHORTNAME, SHORTNAMESIZE, SHORTNAMESIZE - 1);
  } else if (d.SOURCE == SOURCENAME) {
    editText("First name", record + FIRSTNAME, NAMEFIELDSIZE, NAMEFIELDSIZE - 1);
    editText("Last name", record + LASTNAME, NAMEFIELDSIZE, NAMEFIELDSIZE - 1);
  } else if (d.SOURCE == SOURCEKEY && d.OFFSET == POSITION) {
    editPosition(prompt.c_str(), record);
  } else if (d.SOURCE == SOURCEATT && d.OFFSET == SHOOTS) {
    editHand(prompt.c_str(), record + SHOOTS);
  } else {
    editNumber(prompt.c_str(), d, record + d.OFFSET);
  }
  FIXI();
}
