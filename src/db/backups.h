#pragma once
// Backups: the first save of each run keeps the previous version of every file it replaces
// in a folder of the league, .rinktool-backup/YYYY-MM-DD_HH-MM-SS/, under the name it has in
// the game folder; a later save of the same run adds the files not kept yet. Each folder
// holds its place in the order of backups (.sequence), so the newest BACKUPSKEPT folders are
// kept whatever the clock or the time zone did between runs. Backup folders take the game
// folder's permissions and group, so every member of a group that shares the league can
// make the next one.
#include <string>
#include <vector>

#include "db/league_names.h"
#include "db/staged_file.h"

constexpr int BACKUPSKEPT = 10;
extern const char BACKUPSEQUENCENAME[];  // ".sequence", in each backup folder

// What one save added to the backups, so that a save that does not commit takes it back.
struct BACKUPATTEMPT {
  std::string FOLDER;               // the run's backup folder
  bool MADE = false;                // made by this attempt
  std::vector<std::string> ADDED;   // names this attempt added to it
};

// Keeps the files' current versions. false, with attempt->FOLDER naming the backup folder,
// when that fails; nothing is then left of this attempt. Entries of the backup folder that
// are links or other users' are never touched and are added to *left.
bool BACKUPFILES(const std::vector<STAGEDFILE>& files, BACKUPATTEMPT* attempt, std::vector<std::string>* left);
// The save committed: the attempt's files count as kept for the rest of the run (and older
// backups beyond BACKUPSKEPT are pruned).
void KEEPBACKUP(const BACKUPATTEMPT& attempt, std::vector<std::string>* left);
// The save did not commit: what the attempt added is removed.
void DROPBACKUP(const BACKUPATTEMPT& attempt);
// Removes half-made backup folders of an interrupted save (never through a link).
void REMOVEBACKUPLEFTOVERS(std::vector<std::string>* left);
// Moves the league folder's file name (a regular file of a trusted user, never a link)
// into the run's backup folder, making that folder when the run has none yet; a name taken
// there gets a number. true with the new path in *where; on false the file may be in both
// places, never in neither.
bool MOVEINTOBACKUP(const std::string& name, std::string* where);
// A new run: the next save makes a new backup folder (the program starts as one run).
void FORGETBACKUP();
