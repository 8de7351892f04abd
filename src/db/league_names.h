#pragma once
// The names of the editor's own entries in a league folder, beside the game files: the save
// manifest, the lock, the recovery journal and the backup folder. Nothing but saving and
// its recovery ever writes them; list output refuses every one of them.
#include <string>

extern const char MANIFESTNAME[];  // ".rinktool-save": the commit point of a save
extern const char LOCKFILENAME[];  // ".rinktool-lock": held by the copy that may save
extern const char JOURNALNAME[];   // ".rinktool-journal": unsaved edits of a running copy
extern const char BACKUPFOLDER[];  // ".rinktool-backup": earlier versions of saved files

// Whether name (the last part of a path, any case) is one of the entries above or a
// temporary file of the manifest or the journal.
bool ISLEAGUEMACHINERYNAME(const std::string& name);
