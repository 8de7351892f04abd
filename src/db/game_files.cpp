/*
 * Holds the table of game files and answers questions about it by linear search. Saving walks it
 * by SAVEORDER, while the name checks share namesFile and differ only in the predicate that picks
 * rows. A name matches a row directly or as its stem plus two digits.
 */
#include "db/game_files.h"

#include <cctype>
#include <cstdio>

#include "db/files.h"
#include "db/tables.h"

// Rows must keep the order of GAMEFILEID, since ISWRITTENFILENAME indexes them by it. TABLE is the
// address of a pointer, so lookups see the image loaded now.
const GAMEFILE GAMEFILES[GAMEFILECOUNT] = {
    {"key.db", &KEYTABLE, false, 3, "key"},
    {"att.db", &ATTTABLE, false, 4, "att"},
    {"season.db", &SEASONTABLE, false, 2, "season"},
    {"schedule.db", &SCHEDULETABLE, false, -1, nullptr},
    {"teams.db", &TEAMTABLE, false, 0, "teams"},
    {"carteams.db", &CARTEAMTABLE, false, 1, "carteams"},
    {"season.old", &OLDSEASONTABLE, true, -1, nullptr},
    {"teams.old", &OLDTEAMTABLE, true, -1, nullptr},
};

const SNAPSHOTFILE SNAPSHOTFILES[SNAPSHOTFILECOUNT] = {
    {OLDSEASONFILE, SEASONFILE},
    {OLDTEAMSFILE, TEAMSFILE},
};

namespace {

bool isSetNumber(const std::string& extension) {
  return extension.size() == 2 && std::isdigit(static_cast<unsigned char>(extension[0])) &&
         std::isdigit(static_cast<unsigned char>(extension[1]));
}

// Whether name is one of the files that pass `wanted`, or a save-set copy of one.
template <class Wanted>
bool namesFile(const std::string& name, Wanted wanted) {
  // Splits at the first dot: "key.07" gives "key" and "07", while "key.db.07" leaves "db.07",
  // which is no set number.
  const size_t dot = name.find('.');
  const bool setCopy = dot != std::string::npos && isSetNumber(name.substr(dot + 1));
  for (const GAMEFILE& file : GAMEFILES) {
    if (!wanted(file)) continue;
    if (SAMENAMEANYCASE(name, file.NAME)) return true;
    if (setCopy && file.STEM && SAMENAMEANYCASE(name.substr(0, dot), file.STEM)) return true;
  }
  return false;
}

}  // namespace

const GAMEFILE& SAVEDFILE(int order) {
  for (const GAMEFILE& file : GAMEFILES)
    if (file.SAVEORDER == order) return file;
  return GAMEFILES[0];  // not reached for an order below SAVEDFILECOUNT
}

std::string SETFILENAME(const GAMEFILE& file, int set) {
  char name[24];
  std::snprintf(name, sizeof name, "%s.%02d", file.STEM ? file.STEM : "", set);
  return name;
}

// A null table matches nothing; otherwise it would find the first file whose own table is not
// loaded.
const GAMEFILE* FILEOFTABLE(const uint8_t* table) {
  for (const GAMEFILE& file : GAMEFILES)
    if (table && *file.TABLE == table) return &file;
  return nullptr;
}

bool ISGAMEFILENAME(const std::string& name) {
  return namesFile(name, [](const GAMEFILE&) { return true; });
}

bool ISSAVEDFILENAME(const std::string& name) {
  return namesFile(name, [](const GAMEFILE& file) { return file.SAVEORDER >= 0; });
}

bool ISWRITTENFILENAME(const std::string& name) {
  return namesFile(name, [](const GAMEFILE& file) {
    if (file.SAVEORDER >= 0) return true;
    // Comparing addresses works because file refers to the element of GAMEFILES itself, not a
    // copy.
    for (const SNAPSHOTFILE& snapshot : SNAPSHOTFILES)
      if (&file == &GAMEFILES[snapshot.COPY]) return true;
    return false;
  });
}
