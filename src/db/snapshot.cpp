// Taking the snapshot for Changes mode through the saving code.
#include "db/snapshot.h"

#include "console/console.h"
#include "console/formatted.h"
#include "db/files.h"
#include "db/game_files.h"
#include "db/known_files.h"
#include "db/league_lock.h"
#include "db/save_commit.h"
#include "db/tables.h"

const char SNAPSHOTQUESTION[] = "Take a snapshot of the statistics now (season.old, teams.old)?";

namespace {

// Reads the pointer at the moment of the call, so after takeOldTables it can differ from what an
// earlier call returned.
uint8_t* tableOf(GAMEFILEID id) { return *GAMEFILES[id].TABLE; }

// The old tables as copies of the tables the files now hold; an old table already equal is
// kept (the lists may point into it).
void takeOldTables() {
  for (const SNAPSHOTFILE& snapshot : SNAPSHOTFILES) {
    const uint8_t* table = tableOf(snapshot.OF);
    uint8_t* old = tableOf(snapshot.COPY);
    // Without a loaded source table there is nothing to copy, and the old table stays as it is.
    if (!table) continue;
    const size_t length = TABLELENGTH(table);
    // Replacing an equal table would change its pointer, which TAKESNAPSHOT takes as the sign that
    // the lists must be built again.
    if (old && STATEOFBYTES(old, TABLELENGTH(old)).holds(table, length)) continue;
    *GAMEFILES[snapshot.COPY].TABLE = NEWTABLE(table, length);
  }
}

}  // namespace

// Compares the tables in memory with the files on disk, not with the old tables in memory. The
// plan holds pointers into the live tables, so it must be committed before RELEASETABLES frees
// them.
SAVEPLAN PLANSNAPSHOT() {
  SAVEPLAN plan;
  for (const SNAPSHOTFILE& snapshot : SNAPSHOTFILES) {
    const uint8_t* table = tableOf(snapshot.OF);
    if (!table) continue;
    const std::string name = SAVEFILENAME(GAMEFILES[snapshot.COPY].NAME);
    const DISKSTATE now = READDISKSTATE(name);
    if (now.holds(table, TABLELENGTH(table))) continue;  // holds the snapshot already
    // A file with no noted state counts as unchanged and raises no question; its state now still
    // goes into the plan as the only one the commit may replace.
    const DISKSTATE* known = KNOWNSTATE(name);
    plan.push_back({name, table, known && !(now == *known), now});
  }
  return plan;
}

SAVEOUTCOME COMMITSNAPSHOT(const SAVEPLAN& plan, std::string* message, std::vector<std::string>* left) {
  bool committed = false;
  const SAVEOUTCOME outcome = COMMITFILES(plan, message, left, &committed);
  // The outcome alone can't decide this, since FAILED may also come after the commit point. With
  // an empty plan the files already hold the snapshot, but the old tables in memory may still
  // differ from them.
  if (committed || plan.empty()) takeOldTables();
  return outcome;
}

bool TAKESNAPSHOT() {
  std::string message;
  if (READONLY && !REGAINLOCK(&message)) {
    WAITMESSAGE(message.c_str());
    return false;
  }
  if (!ASK(SNAPSHOTQUESTION)) return false;
  // Planned only after the answer, so the time spent at the question doesn't age the disk states
  // the plan records.
  const SAVEPLAN plan = PLANSNAPSHOT();
  for (const SAVEPLANFILE& file : plan)
    if (file.CHANGEDONDISK &&
        !ASK(FORMATTED("'%s' was changed by another program. Overwrite?", file.NAME.c_str()).c_str()))
      return false;
  std::vector<std::string> left;
  const uint8_t* before[SNAPSHOTFILECOUNT];
  // Comparing pointers is enough to detect a change: a replaced image stays allocated in the table
  // store, so a new one can't get the same address.
  for (int i = 0; i < SNAPSHOTFILECOUNT; ++i) before[i] = tableOf(SNAPSHOTFILES[i].COPY);
  switch (COMMITSNAPSHOT(plan, &message, &left)) {
    case SAVEOUTCOME::DONE:
      // A message the commit left despite its success is shown instead of the usual text.
      if (message.empty())
        message = MODIFIED ? "Snapshot taken (season.old, teams.old), unsaved changes included"
                           : "Snapshot taken (season.old, teams.old)";
      break;
    case SAVEOUTCOME::CHANGED:
      // Here message comes in as the bare file name and is replaced by the whole sentence.
      message = FORMATTED("'%s' was changed by another program meanwhile; nothing written", message.c_str());
      break;
    case SAVEOUTCOME::FAILED:
      break;
  }
  MESSAGE(message.c_str());
  WAITKEY();
  if (!left.empty()) WAITMESSAGE(LEFTALONEMESSAGE(left).c_str());
  // Checked whatever the outcome, because a failed commit may also have replaced the old tables.
  for (int i = 0; i < SNAPSHOTFILECOUNT; ++i)
    if (before[i] != tableOf(SNAPSHOTFILES[i].COPY)) return true;
  return false;
}
