/*
 * Finds, checks, converts and stores the value that a list column shows for a record. COLUMNRECORD
 * leads from a list entry to the record, and VALUEOUTSIDEFILE tells whether the value lies in the
 * loaded table, which has to be known before it is read or written. Numbers then go through
 * EDITLIMITS, EDITVALUE and STOREVALUE, letters through POSITIONLETTER, POSITIONREFUSAL and
 * HANDBYTE, and names through STORETEXT.
 */
#include "browser/edit_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "db/bytes.h"
#include "db/game_files.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"

const TEXTFIELD TEAMNAMEFIELDS[2] = {
    {"Long name", LONGNAME, LONGNAMESIZE, LONGNAMESIZE - 1},
    {"Short name", SHORTNAME, SHORTNAMESIZE, SHORTNAMESIZE - 1},
};
const TEXTFIELD PLAYERNAMEFIELDS[2] = {
    {"First name", FIRSTNAME, NAMEFIELDSIZE, NAMEFIELDSIZE - 1},
    {"Last name", LASTNAME, NAMEFIELDSIZE, NAMEFIELDSIZE - 1},
};

// A player's rating, season and team records are reached through offsets or an index stored in the
// key record. Those come from the file and are not checked here, so the pointer may lie outside
// its table; test the result for null, then pass it to VALUEOUTSIDEFILE.
uint8_t* COLUMNRECORD(int16_t source, uint16_t record) {
  switch (source) {
    case SOURCEKEY:
    case SOURCENAME:
      return KEYTABLE + record;
    case SOURCEATT:
      return ATTTABLE + GETU16(KEYTABLE + record, ATTOFFSET);
    case SOURCESEASON:
      return SEASONTABLE + GETU16(KEYTABLE + record, SEASONOFFSET);
    case SOURCEPLAYERTEAM:
      return TEAMRECORD(TEAMTABLE, KEYTABLE[record + PLAYERTEAM]);
    case SOURCETEAM:
      return TEAMRECORD(TEAMTABLE, record);
    default:
      return nullptr;
  }
}

namespace {

// The table that holds a column's values.
const uint8_t* tableOf(int16_t source) {
  switch (source) {
    case SOURCEATT: return ATTTABLE;
    case SOURCESEASON: return SEASONTABLE;
    case SOURCETEAM:
    case SOURCEPLAYERTEAM: return TEAMTABLE;
    default: return KEYTABLE;
  }
}

}  // namespace

const char* VALUEOUTSIDEFILE(const SORTCOLUMN& d, const uint8_t* record) {
  const uint8_t* table = tableOf(d.SOURCE);
  // The whole span an edit may touch must lie inside: the full key record for a player's names,
  // both team names as one stretch (which relies on SHORTNAME lying behind LONGNAME), both bytes
  // of a word.
  const size_t width = d.SOURCE == SOURCENAME ? KEYRECORDSIZE
                       : ISTEAMNAMECOLUMN(d)   ? SHORTNAME + SHORTNAMESIZE - LONGNAME
                       : d.VALUETYPE == TYPEWORD ? 2
                                                 : 1;
  const uint8_t* value = record + (d.SOURCE == SOURCENAME ? 0 : d.OFFSET);
  return INSIDETABLE(table, value, width) ? nullptr : FILEOFTABLE(table)->NAME;
}

// Source and offset are tested together, since the same offset in another table is a different
// field.
bool ISPOSITIONCOLUMN(const SORTCOLUMN& d) { return d.SOURCE == SOURCEKEY && d.OFFSET == POSITION; }
bool ISHANDCOLUMN(const SORTCOLUMN& d) { return d.SOURCE == SOURCEATT && d.OFFSET == SHOOTS; }
bool ISTEAMNAMECOLUMN(const SORTCOLUMN& d) { return d.SOURCE == SOURCETEAM && d.OFFSET == LONGNAME; }
bool ISPLAYERNAMECOLUMN(const SORTCOLUMN& d) { return d.SOURCE == SOURCENAME; }

void EDITLIMITS(const SORTCOLUMN& d, int32_t* minimum, int32_t* maximum) {
  // Held within what the stored field can hold (a byte 0 to 255, shown as a rating 25 to
  // 1300; a word -32768 to 32767), whatever the column table says, so that no number
  // typed is ever stored cut to the field's width.
  int32_t low = d.VALUETYPE == TYPEWORD ? INT16_MIN : 0;
  int32_t high = d.VALUETYPE == TYPEWORD ? INT16_MAX : UINT8_MAX;
  // The column limits of a rating are in shown numbers, so the byte's range is converted to match:
  // 0 becomes 25, and 255 becomes 5 x 255 + 25 = 1300.
  if (d.VALUETYPE == TYPEBYTE && ISRATINGCOLUMN(d)) {
    low = 5 * low + 25;
    high = 5 * high + 25;
  }
  *minimum = std::clamp<int32_t>(d.MINIMUM, low, high);
  *maximum = std::max(*minimum, std::clamp<int32_t>(d.MAXIMUM, low, high));
}

int32_t EDITVALUE(const SORTCOLUMN& d, const uint8_t* field) {
  if (d.VALUETYPE == TYPEWORD) return GETI16(field, 0);
  return ISRATINGCOLUMN(d) ? 5 * field[0] + 25 : field[0];
}

// The division drops what is not a multiple of 5: 92 gives 67 / 5 = 13, which EDITVALUE shows as
// 90. The casts keep just the low bits, so a plain byte value of 256 would become 0; hold the
// number to EDITLIMITS first.
void STOREVALUE(const SORTCOLUMN& d, uint8_t* field, int32_t value) {
  if (d.VALUETYPE == TYPEWORD)
    PUTWORDI(field, 0, static_cast<int16_t>(value));
  else
    field[0] = static_cast<uint8_t>(ISRATINGCOLUMN(d) ? (value - 25) / 5 : value);
}

char POSITIONLETTER(char answer) {
  const char c = answer >= 'a' && answer <= 'z' ? static_cast<char>(answer - 'a' + 'A') : answer;
  // strchr also finds the NUL that ends its string, so without the first test a zero answer would
  // count as a letter.
  return c != 0 && std::strchr("GCDLR", c) ? c : 0;
}

const char* POSITIONREFUSAL(uint8_t old, char letter) {
  const bool wasGoalie = old == GOALIELETTER;
  // Refused just when one of the two is a goalie and the other is not; a change from C to D
  // passes.
  if (wasGoalie == (static_cast<uint8_t>(letter) == GOALIELETTER)) return nullptr;
  return wasGoalie ? "A goalie can't become a skater" : "A skater can't become a goalie";
}

int HANDBYTE(char answer) {
  if (answer == 'R' || answer == 'r') return 0;
  if (answer == 'L' || answer == 'l') return 1;
  return -1;
}

// The text ends at its first NUL or at maximum, whichever comes first, and the comparison uses
// that cut text. maximum must not exceed width, or the count of bytes to clear would wrap to a
// huge number.
bool STORETEXT(uint8_t* field, int width, int maximum, const std::string& text) {
  const size_t length = std::min(strnlen(text.c_str(), text.size()), static_cast<size_t>(maximum));
  const size_t current = strnlen(reinterpret_cast<const char*>(field), static_cast<size_t>(width));
  // The same text leaves the field's bytes alone, also those behind its NUL.
  if (current == length && std::memcmp(field, text.data(), length) == 0) return false;
  std::memcpy(field, text.data(), length);
  // Clears what a longer old text leaves behind: "Smith" over "Smithson" would otherwise still
  // read "Smithson".
  std::memset(field + length, 0, static_cast<size_t>(width) - length);
  return true;
}
