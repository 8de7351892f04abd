#include "db/journal_restore.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "console/console.h"
#include "console/formatted.h"
#include "db/backups.h"
#include "db/game_files.h"
#include "db/game_folder.h"
#include "db/history.h"
#include "db/journal_writer.h"
#include "db/league_lock.h"
#include "db/league_names.h"
#include "db/os_files.h"
#include "db/tables.h"

namespace {

JOURNALCONTENTS OFFERED;
bool OFFERPENDING = false;

// "HH:MM on YYYY-MM-DD" of the last record.
std::string endedAt(const JOURNALCONTENTS& contents) {
  const std::time_t when = contents.RECORDS.empty() ? 0 : static_cast<std::time_t>(contents.RECORDS.back().TIME);
  const std::tm local = LOCALTIMEOF(when);
  char text[40];
  std::strftime(text, sizeof text, "%H:%M on %Y-%m-%d", &local);
  return text;
}

// The first file the journal names that does not hold what it held then, or "".
std::string changedFile(const JOURNALCONTENTS& contents) {
  const std::vector<JOURNALFILE> now = JOURNALIDENTITY();
  if (contents.FILES.size() != now.size()) return now.empty() ? JOURNALNAME : now.front().NAME;
  for (size_t i = 0; i < now.size(); ++i)
    if (!(contents.FILES[i] == now[i])) return now[i].NAME;
  return "";
}

std::string journalPath() { return GAMEFOLDERPATH(JOURNALNAME); }

// Puts the journal in the backup folder; the second row of the notice says where it went.
std::string putAside(const std::string& first) {
  std::string where;
  if (MOVEINTOBACKUP(JOURNALNAME, &where))
    return FORMATTED("%s\nthe journal is kept in '%s'", first.c_str(), FOLDEROF(where).c_str());
  return FORMATTED("%s\nthe journal couldn't be moved into '%s'", first.c_str(), BACKUPFOLDER);
}

// Whether the files hold every change of the journal already (a save that completed after
// its commit point, the journal not yet removed): its records, applied to a copy of the
// tables, change nothing.
bool alreadySaved(const JOURNALCONTENTS& contents) {
  std::vector<std::vector<uint8_t>> now;
  for (int i = 0; i < SAVEDFILECOUNT; ++i) {
    const uint8_t* table = *SAVEDFILE(i).TABLE;
    now.emplace_back(table, table + (table ? TABLELENGTH(table) : 0));
  }
  std::vector<std::vector<uint8_t>> applied = now;
  for (const JOURNALRECORD& record : contents.RECORDS) {
    const std::vector<uint8_t>& r = record.RANGES;
    for (size_t at = 0; at + 5 <= r.size();) {
      const size_t offset = r[at + 1] | r[at + 2] << 8, count = r[at + 3] | r[at + 4] << 8;
      std::vector<uint8_t>& table = applied[r[at]];
      if (offset + count > table.size() || at + 5 + count > r.size()) return false;
      std::copy(r.begin() + static_cast<std::ptrdiff_t>(at + 5), r.begin() + static_cast<std::ptrdiff_t>(at + 5 + count),
                table.begin() + static_cast<std::ptrdiff_t>(offset));
      at += 5 + count;
    }
  }
  return applied == now;
}

// The journal's notice stands before the others of the start: it is about the user's edits.
void notice(const std::string& text) { STARTNOTICE = text; }

}  // namespace

JOURNALFOUND PREPAREJOURNAL() {
  OFFERPENDING = false;
  OFFERED = {};
  if (READONLY) {
    // The copy that holds the lock owns the journal. Begun writing nothing, so that a save
    // that takes the lock over (REGAINLOCK) starts this copy's journal on the saved files.
    JOURNALBEGIN(false);
    return JOURNALFOUND::NONE;
  }
  const FOLDERENTRY entry = ENTRYOF(JOURNALNAME);
  if (entry.KIND == ENTRYKIND::MISSING) {
    JOURNALBEGIN(true);
    return JOURNALFOUND::NONE;
  }
  std::string text;
  if (entry.KIND != ENTRYKIND::REGULAR || !entry.TRUSTED) {
    notice(FORMATTED("'%s' is a link or another user's: it is not acted on\nthis run's edits are not journaled",
                     journalPath().c_str()));
    JOURNALBEGIN(false);
    return JOURNALFOUND::FOREIGN;
  }
  if (!READTRUSTEDFILE(JOURNALNAME, JOURNALLIMIT, &text) ||
      !READJOURNAL(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &OFFERED)) {
    notice(FORMATTED("'%s' is not a journal of this program's: it is not acted on\nthis run's edits are not "
                     "journaled", journalPath().c_str()));
    JOURNALBEGIN(false);
    return JOURNALFOUND::NOTOURS;
  }
  if (OFFERED.RECORDS.empty()) {
    // A journal cut short in its first record, or a damaged one: nothing whole to restore.
    if (OFFERED.TAIL == JOURNALTAIL::DAMAGED) {
      notice(putAside("The journal of unsaved changes is damaged: nothing restored"));
    } else {
      REMOVEOWNFILE(JOURNALNAME);
    }
    JOURNALBEGIN(ENTRYOF(JOURNALNAME).KIND == ENTRYKIND::MISSING);
    return JOURNALFOUND::EMPTY;
  }
  const std::string changed = changedFile(OFFERED);
  // Saved already (the run ended between a save's commit point and the journal's removal):
  // nothing in it that the files do not hold. One with a damaged record is kept all the
  // same, as every damaged journal is, for whoever wants to look at it.
  if (!changed.empty() && alreadySaved(OFFERED) && OFFERED.TAIL != JOURNALTAIL::DAMAGED) {
    REMOVEOWNFILE(JOURNALNAME);
    JOURNALBEGIN(ENTRYOF(JOURNALNAME).KIND == ENTRYKIND::MISSING);
    return JOURNALFOUND::EMPTY;
  }
  if (!changed.empty()) {
    notice(putAside(FORMATTED("Not restored: '%s' changed after the run that ended at %s", changed.c_str(),
                              endedAt(OFFERED).c_str())));
    JOURNALBEGIN(ENTRYOF(JOURNALNAME).KIND == ENTRYKIND::MISSING);
    return JOURNALFOUND::STALE;
  }
  OFFERPENDING = true;
  return JOURNALFOUND::OFFER;
}

size_t RESTORERECORDS(const JOURNALCONTENTS& contents) {
  size_t applied = 0;
  for (const JOURNALRECORD& record : contents.RECORDS) {
    if (!APPLYJOURNALRECORD(record)) break;
    HISTORYNOTE(record.WHAT, record.PLACE);
    ++applied;
  }
  return applied;
}

bool JOURNALWAITING() { return ENTRYKINDOF(JOURNALNAME) != ENTRYKIND::MISSING; }

bool OFFERJOURNAL() {
  if (!OFFERPENDING) return true;
  OFFERPENDING = false;
  const size_t count = OFFERED.RECORDS.size();
  // Two rows: the question is wider than one.
  MESSAGE(FORMATTED("Unsaved changes of a run that ended at %s were found", endedAt(OFFERED).c_str()).c_str());
  SETPOSITION(1, 2);
  // %d, not %zu: the Windows C library's formatting has no z.
  CENTER(FORMATTED("(%d change%s). Restore them? (y/n, Esc ends the program)", static_cast<int>(count),
                   count == 1 ? "" : "s")
             .c_str());
  const int16_t answer = ANSWERTHREE("end the program, the files untouched");
  if (answer < 0) {
    OFFERED = {};
    return false;
  }
  if (answer == 0) {
    STARTNOTICE.clear();
    notice(putAside("The unsaved changes were not restored: the files are as last saved"));
    JOURNALBEGIN(ENTRYOF(JOURNALNAME).KIND == ENTRYKIND::MISSING);
    OFFERED = {};
    return true;
  }
  // A damaged record ends the restore; the journal as found is kept for whoever wants
  // to look at it. Otherwise this run's journal, holding the restored changes, replaces it.
  std::string kept;
  const bool damagedTail = OFFERED.TAIL == JOURNALTAIL::DAMAGED;
  JOURNALBEGIN(true);
  const size_t applied = RESTORERECORDS(OFFERED);
  STARTNOTICE.clear();
  if (applied < count || damagedTail) {
    std::string where;
    kept = MOVEINTOBACKUP(JOURNALNAME, &where) ? FORMATTED("\nthe journal as found is kept in '%s'", FOLDEROF(where).c_str()) : "";
    STARTNOTICE = FORMATTED("%d change%s restored; the next one in the journal is damaged%s", static_cast<int>(applied),
                            applied == 1 ? "" : "s", kept.c_str());
  } else {
    STARTNOTICE = FORMATTED("%d change%s restored, unsaved until saved (z undoes them one by one)", static_cast<int>(applied),
                            applied == 1 ? "" : "s");
  }
  OFFERED = {};
  return true;
}
