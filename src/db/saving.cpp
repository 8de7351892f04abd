// Saving: the five changeable tables to the main files, then to every save set.
#include "db/saving.h"

#include <cstdio>
#include <string>

#include "console/console.h"
#include "db/file_system.h"
#include "db/files.h"
#include "db/tables.h"

namespace {

std::string formatted(const char* format, const char* name) {
  char text[300];
  std::snprintf(text, sizeof text, format, name);
  return text;
}

}  // namespace

const SAVEDFILE SAVEDFILES[5] = {
    {&TEAMTABLE, "teams.db", "teams.%02d"},    {&CARTEAMTABLE, "carteams.db", "carteams.%02d"},
    {&SEASONTABLE, "season.db", "season.%02d"}, {&KEYTABLE, "key.db", "key.%02d"},
    {&ATTTABLE, "att.db", "att.%02d"},
};

int16_t DISKWRITE(const uint8_t* table, const char* name) {
  MESSAGE(formatted("Writing '%s'", name).c_str());
  switch (REPLACEFILE(name, table, TABLELENGTH(table))) {
    case ReplaceOutcome::WRITTEN:
      return 1;
    case ReplaceOutcome::OPENFAILED:
      MESSAGE(formatted("Couldn't open '%s' for writing", name).c_str());
      break;
    case ReplaceOutcome::WRITEFAILED:
      MESSAGE(formatted("Write error on file '%s'", name).c_str());
      break;
  }
  WAITKEY();
  return 0;
}

void SAVE(int16_t confirm) {
  if (confirm && !ASK("Are you sure to save?")) return;
  for (const SAVEDFILE& file : SAVEDFILES)
    if (!DISKWRITE(*file.TABLE, SAVEFILENAME(file.MAINFILE).c_str())) return;
  for (int n = 0; n < MAXTEAMS && n < static_cast<int>(sizeof SAVETABLE); ++n) {
    if (!SAVETABLE[n]) continue;
    for (const SAVEDFILE& file : SAVEDFILES) {
      char name[24];
      std::snprintf(name, sizeof name, file.SETFORMAT, n);
      if (!DISKWRITE(*file.TABLE, SAVEFILENAME(name).c_str())) return;
    }
  }
  MODIFIED = 0;
  MESSAGE("Save completed");
  WAITKEY();
}
