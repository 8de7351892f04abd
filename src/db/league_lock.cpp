/*
 * Turns the outcome of locking the current folder into the flags and start notice that the journal
 * code and others read.
 */
#include "db/league_lock.h"

#include "console/formatted.h"
#include "db/os_files.h"

int16_t READONLY = 0;
int16_t NOLOCK = 0;
const char READONLYMESSAGE[] = "Read-only: another copy of the program has this league open";
const char READONLYQUIT[] = "Read-only: changes can't be saved. Quit anyway?";
std::string STARTNOTICE;
std::string LOCKFAILURE;

std::string LOCKFAILUREMESSAGE(const std::string& reason) {
  return FORMATTED("Couldn't lock the league ('%s')", reason.c_str());
}

void LOCKLEAGUE() {
  std::string reason;
  // HELD sets nothing more, so this reset is what leaves the copy writable.
  READONLY = 0;
  LOCKFAILURE.clear();
  switch (LOCKFOLDER(".", &reason)) {
    case FOLDERLOCK::HELD: break;
    case FOLDERLOCK::BUSY:
      READONLY = 1;
      STARTNOTICE = READONLYMESSAGE;
      break;
    case FOLDERLOCK::UNSUPPORTED:
      // NOLOCK counts only here: a folder another copy holds stays read-only even with --no-lock.
      if (NOLOCK) {
        STARTNOTICE = FORMATTED("Working without the league's lock ('%s'), as --no-lock asks", reason.c_str());
      } else {
        READONLY = 1;
        LOCKFAILURE = LOCKFAILUREMESSAGE(reason);
        STARTNOTICE = LOCKFAILURE + ": opened read-only";
      }
      break;
  }
}
