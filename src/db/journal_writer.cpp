// The journal is made whole under a temporary name (its header and first records, flushed)
// and then renamed into place, so a journal that exists always has an intact header; later
// records are appended to the open file and flushed. Nothing is written by name after
// that, so a name replaced meanwhile (a link planted) is never written through.
#include "db/journal_writer.h"

#include <ctime>

#include "console/console.h"
#include "console/formatted.h"
#include "console/idle_work.h"
#include "db/backups.h"
#include "db/files.h"
#include "db/game_files.h"
#include "db/known_files.h"
#include "db/league_lock.h"
#include "db/league_names.h"
#include "db/os_files.h"
#include "db/tables.h"

namespace {

bool BEGUN = false;      // journaling was started this run
bool ACTIVE = false;     // changes are being journaled
bool NAMEISOURS = false; // JOURNALNAME is free, or holds a journal of this run
// What JOURNALNAME holds that this run may replace or remove: the journal being restored
// (there when journaling began) or the one this run made. A file that appears there later
// is another copy's (two copies without a lock) and is left alone, whoever it belongs to.
bool MAYREPLACE = false;
FILEHANDLE OPENED = NOFILE;
std::vector<uint8_t> PENDING;
std::vector<JOURNALFILE> IDENTITY;
uint64_t BYTES = 0;
size_t FILEBYTES = 0;  // bytes of the journal open now: never more than the start reads
std::string PROBLEM;

void closeJournal() {
  if (OPENED != NOFILE) CLOSEFILE(OPENED);
  OPENED = NOFILE;
}

void stop(const std::string& why) {
  closeJournal();
  ACTIVE = false;
  PENDING.clear();
  PROBLEM = FORMATTED("Edits are not journaled (%s)", why.c_str());
}

// The first write: header and records under a temporary name, flushed, then renamed.
bool create() {
  // The name is replaced only where it is free or holds a journal of ours (the one being
  // restored): an entry planted there meanwhile is left alone.
  const FOLDERENTRY entry = ENTRYOF(JOURNALNAME);
  if (entry.KIND != ENTRYKIND::MISSING && !(MAYREPLACE && entry.KIND == ENTRYKIND::REGULAR && entry.TRUSTED)) {
    NAMEISOURS = MAYREPLACE = false;
    stop(FORMATTED("'%s' is in the way", JOURNALNAME));
    return false;
  }
  std::string temporary;
  const FILEHANDLE file = CREATETEMPORARY(JOURNALNAME, &temporary);
  if (file == NOFILE) {
    stop(FORMATTED("'%s': %s", JOURNALNAME, LASTERROR().c_str()));
    return false;
  }
  SHAREWITHFOLDERGROUP(file);  // another member of a group that shares the league may restore it
  std::vector<uint8_t> bytes = JOURNALHEADER(IDENTITY);
  bytes.insert(bytes.end(), PENDING.begin(), PENDING.end());
  if (bytes.size() > JOURNALLIMIT) {
    CLOSEFILE(file);
    REMOVEFILE(temporary);
    stop("the journal is full: a save starts a new one");
    return false;
  }
  if (!WRITEALL(file, bytes.data(), bytes.size()) || !FLUSHFILE(file) || !REPLACEFILE(temporary, JOURNALNAME)) {
    const std::string why = LASTERROR();
    CLOSEFILE(file);
    REMOVEFILE(temporary);
    stop(FORMATTED("'%s': %s", JOURNALNAME, why.c_str()));
    return false;
  }
  SYNCFOLDER(".");
  OPENED = file;
  NAMEISOURS = MAYREPLACE = true;
  BYTES += bytes.size();
  FILEBYTES = bytes.size();
  return true;
}

bool idleFlush() {
  if (JOURNALFLUSH()) return false;
  MESSAGE(PROBLEM.c_str());
  return true;
}

// Removes the journal of this run (a regular file of ours only).
void removeJournal() {
  closeJournal();
  const FOLDERENTRY entry = ENTRYOF(JOURNALNAME);
  if (MAYREPLACE && entry.KIND == ENTRYKIND::REGULAR && entry.TRUSTED) {
    REMOVEOWNFILE(JOURNALNAME);
    SYNCFOLDER(".");
  }
  NAMEISOURS = ENTRYOF(JOURNALNAME).KIND == ENTRYKIND::MISSING;
  MAYREPLACE = false;
}

}  // namespace

std::vector<JOURNALFILE> JOURNALIDENTITY() {
  std::vector<JOURNALFILE> files;
  for (int i = 0; i < SAVEDFILECOUNT; ++i) {
    const std::string name = SAVEFILENAME(SAVEDFILE(i).NAME);
    const DISKSTATE* known = KNOWNSTATE(name);
    files.push_back({name, known ? known->SIZE : 0, known ? known->HASH : 0});
  }
  return files;
}

void JOURNALBEGIN(bool nameIsOurs) {
  JOURNALRESET();
  BEGUN = true;
  ACTIVE = READONLY == 0 && nameIsOurs;  // a name in the way was named at start already
  NAMEISOURS = nameIsOurs;
  MAYREPLACE = nameIsOurs && ENTRYOF(JOURNALNAME).KIND != ENTRYKIND::MISSING;
  IDENTITY = JOURNALIDENTITY();
  console::setIdleWork(idleFlush);
}

void JOURNALNOTE(const std::string& what, int16_t place, const std::vector<uint8_t>& ranges) {
  if (!ACTIVE) return;
  APPENDJOURNALRECORD(PENDING, {static_cast<int64_t>(std::time(nullptr)), place, what, ranges});
}

bool JOURNALFLUSH() {
  if (ACTIVE && READONLY) {  // the lock was lost: the copy that holds it now owns the league
    closeJournal();
    ACTIVE = false;
    PENDING.clear();
  }
  if (!ACTIVE || PENDING.empty()) return true;
  if (OPENED == NOFILE) {
    if (!create()) return false;
  } else if (FILEBYTES + PENDING.size() > JOURNALLIMIT) {
    // A longer journal would not be read at the next start: the records so far stay whole.
    stop("the journal is full: a save starts a new one");
    return false;
  } else if (!WRITEALL(OPENED, PENDING.data(), PENDING.size()) || !FLUSHFILE(OPENED)) {
    // The records written before stay restorable; a torn one ends the journal there.
    stop(FORMATTED("'%s': %s", JOURNALNAME, LASTERROR().c_str()));
    return false;
  } else {
    BYTES += PENDING.size();
    FILEBYTES += PENDING.size();
  }
  PENDING.clear();
  return true;
}

void JOURNALSAVED() {
  if (!BEGUN) return;
  removeJournal();
  PENDING.clear();
  IDENTITY = JOURNALIDENTITY();
  ACTIVE = READONLY == 0 && NAMEISOURS;  // also after a failure: the next change tries again
}

void JOURNALEND() {
  if (!BEGUN) return;
  if (MODIFIED == 0) {
    removeJournal();
  } else {
    JOURNALFLUSH();  // quitting without a save keeps every change, the last ones too
    closeJournal();
    std::string where;
    const FOLDERENTRY entry = ENTRYOF(JOURNALNAME);
    if (MAYREPLACE && entry.KIND == ENTRYKIND::REGULAR && entry.TRUSTED) MOVEINTOBACKUP(JOURNALNAME, &where);
  }
  JOURNALRESET();
}

std::string TAKEJOURNALPROBLEM() {
  std::string problem;
  problem.swap(PROBLEM);
  return problem;
}

uint64_t JOURNALBYTES() { return BYTES; }

void JOURNALRESET() {
  closeJournal();
  console::setIdleWork(nullptr);
  BEGUN = ACTIVE = NAMEISOURS = MAYREPLACE = false;
  PENDING.clear();
  IDENTITY.clear();
  BYTES = 0;
  FILEBYTES = 0;
  PROBLEM.clear();
}
