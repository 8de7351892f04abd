/*
 * Turns fixed-width name fields into text straight from the table images behind KEYTABLE and
 * TEAMTABLE, so the table must be loaded before a call.
 */
#include "db/names.h"

#include <algorithm>
#include <cstring>

#include "db/field_text.h"
#include "db/player_layout.h"
#include "db/tables.h"

std::string PLAYERNAME(uint16_t key) {
  char text[PLAYERNAMECAPACITY];
  return std::string(text, PLAYERNAMEINTO(key, text));
}

size_t PLAYERNAMEINTO(uint16_t key, char* out) {
  const char* record = reinterpret_cast<const char*>(KEYTABLE + key);
  const size_t first = strnlen(record + FIRSTNAME, NAMEFIELDSIZE);
  // With first = 4 and last = 5 the blank lands at out[4], the last name starts at out[5] and 10
  // is returned.
  const size_t last = strnlen(record + LASTNAME, NAMEFIELDSIZE);
  std::memcpy(out, record + FIRSTNAME, first);
  out[first] = ' ';
  std::memcpy(out + first + 1, record + LASTNAME, last);
  return first + 1 + last;
}

std::string TEAMNAME(long team, size_t most) {
  return FIELDSTRING(TEAMRECORD(TEAMTABLE, team) + LONGNAME, std::min<size_t>(most, LONGNAMESIZE));
}

std::string TEAMCODETEXT(long team, size_t most) {
  return FIELDSTRING(TEAMRECORD(TEAMTABLE, team) + TEAMCODE, std::min<size_t>(most, TEAMCODESIZE));
}
