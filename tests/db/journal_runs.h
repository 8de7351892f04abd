#pragma once
// A league folder and runs of the editor on it, each up to its first key: the journal's
// start-up offer, its question, edits through the history, and journals put aside.
#include <filesystem>
#include <string>
#include <vector>

#include "db/history.h"
#include "db/journal_restore.h"
#include "db/journal_writer.h"
#include "db/league_lock.h"
#include "db/league_names.h"
#include "db/save_folder.h"

namespace savefolder {

struct JournalRuns : Folder {
  JournalRuns() { JOURNALRESET(); }
  ~JournalRuns() {
    JOURNALRESET();
    STARTNOTICE.clear();
    READONLY = 0;
  }
  JOURNALFOUND startRun() {
    JOURNALRESET();
    STARTNOTICE.clear();
    start();
    HISTORYSTART();
    return PREPAREJOURNAL();
  }
  // The question answered with key: whether the run goes on.
  bool answer(const std::string& key) {
    console::ScopedScript script;
    script->keys(key);
    return OFFERJOURNAL();
  }
  static void edit(uint8_t* table, size_t offset, uint8_t value, const std::string& what = "change") {
    table[offset] = value;
    HISTORYNOTE(what, HISTORYLIST);
  }
  std::vector<std::string> backedUpJournals() const {
    std::vector<std::string> found;
    if (!fs::exists(BACKUPFOLDER)) return found;
    for (const auto& e : fs::recursive_directory_iterator(BACKUPFOLDER))
      if (e.path().filename().string().rfind(JOURNALNAME, 0) == 0) found.push_back(e.path().string());
    return found;
  }
};

}  // namespace savefolder
