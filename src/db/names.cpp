#include "db/names.h"

#include <algorithm>

#include "db/field_text.h"
#include "db/player_layout.h"
#include "db/tables.h"

std::string PLAYERNAME(uint16_t key) {
  const uint8_t* record = KEYTABLE + key;
  return FIELDSTRING(record + FIRSTNAME, NAMEFIELDSIZE) + " " + FIELDSTRING(record + LASTNAME, NAMEFIELDSIZE);
}

std::string TEAMNAME(long team, size_t most) {
  return FIELDSTRING(TEAMRECORD(TEAMTABLE, team) + LONGNAME, std::min<size_t>(most, LONGNAMESIZE));
}

std::string TEAMCODETEXT(long team, size_t most) {
  return FIELDSTRING(TEAMRECORD(TEAMTABLE, team) + TEAMCODE, std::min<size_t>(most, TEAMCODESIZE));
}
