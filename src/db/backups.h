#pragma once
// Backups: the first save of each run keeps the previous version of every file it replaces
// in a folder of the league, .rinktool-backup/YYYY-MM-DD_HH-MM-SS/, under the name it has in
// the game folder; a later save of the same run adds the files not kept yet. The newest
// BACKUPSKEPT folders are kept.
#include <string>
#include <vector>

#include "db/staged_file.h"

#include "db/league_names.h"
constexpr int BACKUPSKEPT = 10;

// Keeps the files' current versions. false, with *folder naming the backup folder, when
// that fails; nothing is then left of this attempt.
bool BACKUPFILES(const std::vector<STAGEDFILE>& files, std::string* folder);
// Removes half-made backup folders of an interrupted save.
void REMOVEBACKUPLEFTOVERS();
// A new run: the next save makes a new backup folder (the program starts as one run).
void FORGETBACKUP();
