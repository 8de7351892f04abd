#pragma once
// The snapshot Changes mode compares with: season.old and teams.old, copies of the tables of
// season.db and teams.db as they are in memory (the statistics the lists show, unsaved
// edits included). A snapshot is written as a save is (staged, the manifest as its commit
// point, the old snapshot kept in the backup folder, completed by the next start when it is
// interrupted); it changes no table a save writes and leaves the journal alone.
#include <string>
#include <vector>

#include "db/saving.h"

extern const char SNAPSHOTQUESTION[];  // constant: the question of N

// The snapshot files whose bytes differ from their tables', each with whether another
// program changed it since the program read or wrote it.
SAVEPLAN PLANSNAPSHOT();

// Commits the plan; once it is past its commit point (or nothing needed writing),
// OLDSEASONTABLE and OLDTEAMTABLE hold copies of what the files hold now.
SAVEOUTCOME COMMITSNAPSHOT(const SAVEPLAN& plan, std::string* message, std::vector<std::string>* left);

// The command: a read-only copy may take it only when it may save; asks SNAPSHOTQUESTION,
// then about each snapshot file another program changed; reports on row 1. true when the
// old tables changed (the lists are then built again).
bool TAKESNAPSHOT();
