#pragma once
// The journal a run left behind, at the next start: looked at after the tables are loaded
// (holding the lock), offered before the first key, restored as unsaved changes.
#include <cstddef>
#include <string>

#include "db/journal.h"

// What was found in the league folder.
enum class JOURNALFOUND {
  NONE,
  OFFER,     // one of ours on the files as they are: to be offered
  EMPTY,     // one of ours with nothing the files do not hold: removed
  STALE,     // one of ours, but a file changed since: put in the backup folder
  FOREIGN,   // a link, another user's, or not a regular file: not acted on
  NOTOURS,   // not a journal of this program's, or too large: not acted on
};

// Before the main loop, after STARTUP: looks at the journal, puts a stale one aside, says
// on row 1 (STARTNOTICE) what is not acted on, and starts this run's journal unless one
// is to be offered. A read-only copy looks at nothing.
JOURNALFOUND PREPAREJOURNAL();
// At the first list: asks whether to restore the offered journal. y restores it (one undo
// step per record), n puts it in the backup folder; both start this run's journal and
// return true. Esc returns false: the program ends and nothing was touched.
bool OFFERJOURNAL();
// Whether the current folder holds a journal (or something under its name): unsaved edits
// of the editor that only the editor may restore.
bool JOURNALWAITING();
// Applies the records to the tables through the history; the number applied (they stop
// at the first that does not fit the tables).
size_t RESTORERECORDS(const JOURNALCONTENTS& contents);
