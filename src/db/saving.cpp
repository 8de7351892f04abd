// Saving: the five changeable tables to the main files, then to every save set, as one set.
#include "db/saving.h"

#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/formatted.h"
#include "console/signal_hold.h"
#include "db/backups.h"
#include "db/files.h"
#include "db/game_files.h"
#include "db/game_folder.h"
#include "db/journal_writer.h"
#include "db/league_lock.h"
#include "db/os_files.h"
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

std::string stageFailure(STAGEOUTCOME outcome, const STAGEDFILE& file) {
  switch (outcome) {
    case STAGEOUTCOME::CREATEFAILED: {
      const std::string folder = FOLDEROF(file.TARGET);
      return FORMATTED("Couldn't create a file in '%s'", (folder == "." ? GAMEFOLDERNAME() : folder).c_str());
    }
    case STAGEOUTCOME::OPENFAILED: return FORMATTED("Couldn't open '%s' for writing", file.NAME.c_str());
    default: return FORMATTED("Write error on file '%s'", file.NAME.c_str());
  }
}

// The league's lock, checked again before anything is written: the lock file may have
// been removed meanwhile, letting another copy lock a new one.
bool stillLocked(std::string* message) {
  if (NOLOCK || LOCKSTILLHELD()) return true;
  std::string reason;
  switch (LOCKFOLDER(".", &reason)) {
    case FOLDERLOCK::HELD: return true;
    case FOLDERLOCK::BUSY: *message = READONLYMESSAGE; break;
    case FOLDERLOCK::UNSUPPORTED: *message = LOCKFAILUREMESSAGE(reason); break;
  }
  READONLY = 1;
  return false;
}

}  // namespace

SAVEPLAN PLANSAVE() {
  SAVEPLAN plan;
  for (const Planned& file : plannedFiles()) {
    const DISKSTATE* known = KNOWNSTATE(file.name);
    if (known && known->holds(file.table, TABLELENGTH(file.table))) continue;  // unchanged: it stays as it is
    const DISKSTATE now = READDISKSTATE(file.name);
    plan.push_back({file.name, file.table, known && !(now == *known), now});
  }
  return plan;
}

bool FINISHPENDINGSAVE(std::string* message) {
  if (!SAVEPENDING()) return true;
  std::string failed;
  const RECOVERY outcome = RECOVERSAVE(&failed);
  if (outcome == RECOVERY::NOTHING || outcome == RECOVERY::COMPLETED) return true;
  *message = RECOVERYFAILURE(outcome, failed);
  return false;
}

SAVEOUTCOME COMMITSAVE(const SAVEPLAN& plan, std::string* message, std::vector<std::string>* left) {
  bool committed = false;
  const SAVEOUTCOME outcome = COMMITFILES(plan, message, left, &committed);
  // Past the commit point the files hold every journaled change (or will, once recovery
  // completes); an empty plan means they hold the tables already.
  if (committed || plan.empty()) JOURNALSAVED();
  return outcome;
}

SAVEOUTCOME COMMITFILES(const SAVEPLAN& plan, std::string* message, std::vector<std::string>* left,
                        bool* committed) {
  console::SignalHold hold;  // no ending signal stops a save half-way
  message->clear();
  *committed = false;
  if (plan.empty()) return SAVEOUTCOME::DONE;
  if (!stillLocked(message) || !FINISHPENDINGSAVE(message)) return SAVEOUTCOME::FAILED;
  std::vector<STAGEDFILE> staged;
  for (const SAVEPLANFILE& file : plan) {
    MESSAGE(FORMATTED("Writing '%s'", file.NAME.c_str()).c_str());
    STAGEDFILE one;
    const STAGEOUTCOME outcome = STAGEFILE(file.NAME, file.TABLE, TABLELENGTH(file.TABLE), &one);
    if (outcome != STAGEOUTCOME::STAGED) {
      DISCARDSTAGED(staged);
      *message = stageFailure(outcome, one);
      return SAVEOUTCOME::FAILED;
    }
    staged.push_back(one);
  }
  BACKUPATTEMPT backup;
  if (!BACKUPFILES(staged, &backup, left)) {
    DISCARDSTAGED(staged);
    const FOLDERENTRY root = ENTRYOF(BACKUPFOLDER);
    *message = root.KIND == ENTRYKIND::LINK || (root.KIND != ENTRYKIND::MISSING && !root.TRUSTED)
                   ? FORMATTED("Couldn't make the backup: '%s' is a link or another user's", BACKUPFOLDER)
                   : FORMATTED("Couldn't make the backup '%s'", backup.FOLDER.c_str());
    return SAVEOUTCOME::FAILED;
  }
  // The last look before the commit point: a file written by another program since the
  // plan (during the questions, or while staging) is not overwritten unasked.
  for (const SAVEPLANFILE& file : plan) {
    if (READDISKSTATE(file.NAME) == file.ONDISK) continue;
    DROPBACKUP(backup);
    DISCARDSTAGED(staged);
    *message = file.NAME;
    return SAVEOUTCOME::CHANGED;
  }
  std::string failed;
  size_t replaced = 0;
  const COMMITOUTCOME outcome = COMMITSTAGED(staged, &failed, &replaced);
  if (outcome == COMMITOUTCOME::NOTCOMMITTED) {
    DROPBACKUP(backup);
    DISCARDSTAGED(staged);
    *message = FORMATTED("Write error on file '%s'", failed.c_str());
    return SAVEOUTCOME::FAILED;
  }
  // Past the commit point every file holds, or will hold once the manifest is completed,
  // its new bytes: they are what the program knows of it.
  *committed = true;
  KEEPBACKUP(backup, left);
  for (const SAVEPLANFILE& file : plan) NOTEKNOWN(file.NAME, file.TABLE, TABLELENGTH(file.TABLE));
  switch (outcome) {
    case COMMITOUTCOME::INCOMPLETE:
      *message = FORMATTED("Write error on file '%s'", failed.c_str());
      return SAVEOUTCOME::FAILED;
    case COMMITOUTCOME::MANIFESTLEFT:
      *message = FORMATTED("Saved, but '%s' couldn't be removed", MANIFESTNAME);
      return SAVEOUTCOME::DONE;
    default: return SAVEOUTCOME::DONE;
  }
}

bool REGAINLOCK(std::string* why) {
  if (!READONLY) return true;
  std::string reason;
  switch (LOCKFOLDER(".", &reason)) {
    case FOLDERLOCK::BUSY: *why = READONLYMESSAGE; return false;
    case FOLDERLOCK::UNSUPPORTED: *why = LOCKFAILUREMESSAGE(reason) + ": read-only"; return false;
    case FOLDERLOCK::HELD: break;
  }
  // The other copy may have saved, or left a save to complete: then this copy's tables are
  // not what the files hold, and saving them would take back what it wrote.
  bool unchanged = !SAVEPENDING();
  std::string changed = MANIFESTNAME;
  for (const Planned& file : plannedFiles()) {
    const DISKSTATE* known = KNOWNSTATE(file.name);
    if (unchanged && known && !(READDISKSTATE(file.name) == *known)) {
      unchanged = false;
      changed = file.name;
    }
  }
  if (!unchanged) {
    UNLOCKFOLDER();
    *why = FORMATTED("Read-only: '%s' was changed by another program since it was read", changed.c_str());
    return false;
  }
  READONLY = 0;
  STARTNOTICE.clear();
  return true;
}

void SAVE(int16_t confirm) {
  std::string message;
  if (READONLY && !REGAINLOCK(&message)) {
    WAITMESSAGE(message.c_str());
    return;
  }
  if (confirm && !ASK("Are you sure to save?")) return;
  // Every question comes before the first byte is written. A file that another program
  // writes after its question brings the question back.
  std::map<std::string, DISKSTATE> allowed;  // overwrites the user allowed, of what the file held then
  std::vector<std::string> left;
  for (int round = 0;; ++round) {
    if (round == 10) {  // a file rewritten all the time: the game is saving
      message = FORMATTED("'%s' keeps being changed by another program; nothing written", message.c_str());
      break;
    }
    if (!FINISHPENDINGSAVE(&message)) break;
    const SAVEPLAN plan = PLANSAVE();
    for (const SAVEPLANFILE& file : plan) {
      if (!file.CHANGEDONDISK) continue;
      const auto it = allowed.find(file.NAME);
      if (it != allowed.end() && it->second == file.ONDISK) continue;
      if (!ASK(FORMATTED("'%s' was changed by another program. Overwrite?", file.NAME.c_str()).c_str())) return;
      allowed[file.NAME] = file.ONDISK;
    }
    const SAVEOUTCOME outcome = COMMITSAVE(plan, &message, &left);
    // Changed after its question (or after the plan): the next round asks about it again.
    if (outcome == SAVEOUTCOME::CHANGED) continue;
    if (outcome == SAVEOUTCOME::DONE) {
      MODIFIED = 0;
      MESSAGE(message.empty() ? "Save completed" : message.c_str());
      WAITKEY();
      if (!left.empty()) WAITMESSAGE(LEFTALONEMESSAGE(left).c_str());
      return;
    }
    break;
  }
  MESSAGE(message.c_str());
  WAITKEY();
  if (!left.empty()) WAITMESSAGE(LEFTALONEMESSAGE(left).c_str());
}
