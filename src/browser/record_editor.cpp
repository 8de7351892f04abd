// The record editor: edits the one stored value under the list cursor. What the value is,
// where it lives and which values it may take all come from the column descriptor, so one
// routine serves every column of the three lists.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "browser/edit_rules.h"
#include "browser/record_editor.h"
#include "console/console.h"
#include "console/formatted.h"
#include "console/input.h"
#include "db/bytes.h"
#include "db/consistency.h"
#include "db/field_text.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Edits a NUL-padded text field. The file may hold a field without a NUL, so at most its
// width is offered; a changed answer is stored padded with NULs.
void editText(const TEXTFIELD& f, uint8_t* record) {
  char text[LONGNAMESIZE + 1] = {};  // the widest name field, and its terminator
  FIELDTEXT(text, record + f.OFFSET, static_cast<size_t>(f.WIDTH));
  if (!GETSTRING(f.PROMPT, text, static_cast<int16_t>(f.MAXIMUM))) return;
  STORETEXT(record + f.OFFSET, f.WIDTH, f.MAXIMUM, text);
  MODIFIED = 1;
}

// Offers one letter and returns the answer's first character; 0 when Esc cancelled it
// (the field then stays as it was).
char askLetter(const char* prompt, char offered) {
  char text[2] = {offered, 0};
  bool escaped = false;
  GETSTRING(prompt, text, 1, &escaped);
  return escaped ? 0 : text[0];
}

void editPosition(const char* prompt, uint8_t* key) {
  const uint8_t old = key[POSITION];
  const char letter = POSITIONLETTER(askLetter(prompt, static_cast<char>(old)));
  if (letter == 0) return;
  if (const char* refusal = POSITIONREFUSAL(old, letter)) {
    WAITMESSAGE(refusal);
    return;
  }
  if (old != static_cast<uint8_t>(letter)) {
    key[POSITION] = static_cast<uint8_t>(letter);
    MODIFIED = 1;
  }
}

void editHand(const char* prompt, uint8_t* hand) {
  const int value = HANDBYTE(askLetter(prompt, *hand ? 'L' : 'R'));
  if (value < 0) return;
  if (*hand != value) {
    *hand = static_cast<uint8_t>(value);
    MODIFIED = 1;
  }
}

void editNumber(const char* prompt, const SORTCOLUMN& d, uint8_t* field) {
  if (d.VALUETYPE != TYPEBYTE && d.VALUETYPE != TYPEWORD) return;
  const int32_t value = EDITVALUE(d, field);
  int32_t minimum, maximum;
  EDITLIMITS(d, &minimum, &maximum);
  bool escaped = false;
  const int32_t entered = GETLONG(prompt, value, minimum, maximum, &escaped);
  if (escaped) return;  // the stored value stays exactly as it was, even outside the limits
  if (entered != value) MODIFIED = 1;
  STOREVALUE(d, field, entered);
}

// A stored offset may point past the end of its file. The value found there lives only in
// memory and would never be saved, so it is not offered for editing.
bool insideFile(const SORTCOLUMN& d, const uint8_t* record) {
  const char* file = VALUEOUTSIDEFILE(d, record);
  if (!file) return true;
  WAITMESSAGE(FORMATTED("The value lies outside '%s'", file).c_str());
  return false;
}

}  // namespace

void EDITOI() {
  SETCOLOR(7, 0);
  const LISTKIND& kind = SORTTABLE[SORTCNT];
  const SORTCOLUMN& d = kind.COLUMNS[PLAYERCURSORX];
  if (!ISEDITABLE(d)) return;  // computed, or the player's team
  const LISTENTRY* entry = CURSORENTRY();
  if (!entry) return;
  uint8_t* record = COLUMNRECORD(d.SOURCE, entry->RECORD);
  if (!record || !insideFile(d, record)) return;

  std::string prompt = kind.TEXTS[PLAYERCURSORX];
  if (!prompt.empty()) prompt[0] = upperAscii(prompt[0]);

  if (ISTEAMNAMECOLUMN(d) || ISPLAYERNAMECOLUMN(d)) {
    const TEXTFIELD* fields = ISTEAMNAMECOLUMN(d) ? TEAMNAMEFIELDS : PLAYERNAMEFIELDS;
    for (int i = 0; i < 2; ++i) editText(fields[i], record);
  } else if (ISPOSITIONCOLUMN(d)) {
    editPosition(prompt.c_str(), record);
  } else if (ISHANDCOLUMN(d)) {
    editHand(prompt.c_str(), record + SHOOTS);
  } else {
    editNumber(prompt.c_str(), d, record + d.OFFSET);
  }
  FIXI();
}
