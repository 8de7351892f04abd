#pragma once
// Replacing the files of a save as one set. Every new file is staged (written and flushed)
// first; then a small manifest naming every replacement is written, flushed and put in
// place: from that moment the save counts as made. The replacements follow, then the
// manifest is removed. A start that finds a manifest completes its replacements; one that
// finds only temporary files of a save removes them, and the old files stand.
#include <string>
#include <vector>

#include "db/staged_file.h"

#include "db/league_names.h"

enum class COMMITOUTCOME {
  DONE,
  NOTCOMMITTED,  // the manifest could not be written: nothing replaced, temporaries kept
  INCOMPLETE,    // a replacement failed: the manifest stays, and the next save or start completes it
};
// On INCOMPLETE, *failed names the file that could not be replaced.
COMMITOUTCOME COMMITSTAGED(const std::vector<STAGEDFILE>& files, std::string* failed);

// Whether a manifest is waiting to be completed.
bool SAVEPENDING();

enum class RECOVERY { NOTHING, COMPLETED, FAILED };
// Completes the save a manifest names and removes every leftover temporary file of a save.
// On FAILED, *failed names the manifest or the file that could not be replaced.
RECOVERY RECOVERSAVE(std::string* failed);
