// Saving: the five changeable tables to the main files, then to every save set, as one set.
#include "db/saving.h"

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/formatted.h"
#include "console/signal_hold.h"
#include "db/backups.h"
#include "db/file_layer.h"
#include "db/files.h"
#include "db/game_files.h"
#include "db/known_files.h"
#include "db/league_lock.h"
#include "db/save_commit.h"
#include "db/staged_file.h"
#include "db/tables.h"

namespace {

struct Planned {
  std::string name;
  const uint8_t* table;
};

// Every file a save writes, in the order of writing.
std::vector<Planned> plannedFiles() {
  std::vector<Planned> planned;
  for (int i = 0; i < SAVEDFILECOUNT; ++i) planned.push_back({SAVEFILENAME(SAVEDFILE(i).NAME), *SAVEDFILE(i).TABLE});
  for (int n = 0; n < MAXTEAMS && n < static_cast<int>(sizeof SAVETABLE); ++n) {
    if (!SAVETABLE[n]) continue;
    for (int i = 0; i < SAVEDFILECOUNT; ++i)
      planned.push_back({SAVEFILENAME(SETFILENAME(SAVEDFILE(i), n)), *SAVEDFILE(i).TABLE});
  }
  return planned;
}

bool holds(const DISKSTATE& state, const uint8_t* table) {
  const size_t length = TABLELENGTH(table);
  return state.REGULAR && state.BYTES.size() == length && (length == 0 || std::memcmp(state.BYTES.data(), table, length) == 0);
}

// The files whose contents change. A file another program changed since it was read is
// overwritten only when the user says so; false when the user declines one.
bool filesToReplace(std::vector<Planned>* replace) {
  for (const Planned& file : plannedFiles()) {
    const DISKSTATE* known = KNOWNSTATE(file.name);
    if (known && holds(*known, file.table)) continue;  // unchanged: the file stays as it is
    if (known && !(READDISKSTATE(file.name) == *known) &&
        !ASK(FORMATTED("'%s' was changed by another program. Overwrite?", file.name.c_str()).c_str()))
      return false;
    replace->push_back(file);
  }
  return true;
}

// Stages every file, keeps the backup and replaces them all; the failure's message (empty
// after success).
std::string writeAll(const std::vector<Planned>& replace) {
  console::SignalHold hold;  // no ending signal stops a save half-way
  std::string failed;
  if (SAVEPENDING() && RECOVERSAVE(&failed) == RECOVERY::FAILED)  // an earlier save of this run left unfinished
    return FORMATTED("Write error on file '%s'", failed.c_str());
  std::vector<STAGEDFILE> staged;
  for (const Planned& file : replace) {
    MESSAGE(FORMATTED("Writing '%s'", file.name.c_str()).c_str());
    STAGEDFILE one;
    const STAGEOUTCOME outcome = STAGEFILE(file.name, file.table, TABLELENGTH(file.table), &one);
    if (outcome != STAGEOUTCOME::STAGED) {
      DISCARDSTAGED(staged);
      return FORMATTED(outcome == STAGEOUTCOME::OPENFAILED ? "Couldn't open '%s' for writing" : "Write error on file '%s'",
                       file.name.c_str());
    }
    staged.push_back(one);
  }
  if (staged.empty()) return {};
  std::string folder;
  if (!BACKUPFILES(staged, &folder)) {
    DISCARDSTAGED(staged);
    return FORMATTED("Couldn't make the backup '%s'", folder.c_str());
  }
  switch (COMMITSTAGED(staged, &failed)) {
    case COMMITOUTCOME::DONE: break;
    case COMMITOUTCOME::NOTCOMMITTED: DISCARDSTAGED(staged); [[fallthrough]];
    case COMMITOUTCOME::INCOMPLETE: return FORMATTED("Write error on file '%s'", failed.c_str());
  }
  for (const Planned& file : replace) NOTEKNOWN(file.name, file.table, TABLELENGTH(file.table));
  return {};
}

}  // namespace

int16_t DISKWRITE(const uint8_t* table, const char* name) {
  MESSAGE(FORMATTED("Writing '%s'", name).c_str());
  STAGEDFILE staged;
  const STAGEOUTCOME outcome = STAGEFILE(name, table, TABLELENGTH(table), &staged);
  if (outcome == STAGEOUTCOME::STAGED && REPLACEFILE(staged.TEMPORARY, staged.TARGET)) {
    SYNCFOLDER(FOLDEROF(staged.TARGET));
    return 1;
  }
  DISCARDSTAGED({staged});
  MESSAGE(FORMATTED(outcome == STAGEOUTCOME::OPENFAILED ? "Couldn't open '%s' for writing" : "Write error on file '%s'",
                    name)
              .c_str());
  WAITKEY();
  return 0;
}

void SAVE(int16_t confirm) {
  if (READONLY) {
    WAITMESSAGE(READONLYMESSAGE);
    return;
  }
  if (confirm && !ASK("Are you sure to save?")) return;
  std::vector<Planned> replace;
  if (!filesToReplace(&replace)) return;
  const std::string failure = writeAll(replace);
  if (!failure.empty()) {
    MESSAGE(failure.c_str());
    WAITKEY();
    return;
  }
  MODIFIED = 0;
  MESSAGE("Save completed");
  WAITKEY();
}
