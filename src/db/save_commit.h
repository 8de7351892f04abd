#pragma once
// Replacing the files of a save as one set. Every new file is staged (written and flushed)
// first; then a small manifest naming every replacement is written, flushed and put in
// place: from that moment the save counts as made. The replacements follow, then the
// manifest is removed. A start that finds a manifest completes its replacements; one that
// finds only temporary files of a save removes them, and the old files stand. The rules
// this rests on are stated at the top of save_commit.cpp.
#include <cstddef>
#include <string>
#include <vector>

#include "db/league_names.h"
#include "db/staged_file.h"

enum class COMMITOUTCOME {
  DONE,
  NOTCOMMITTED,  // the manifest could not be written: nothing replaced, temporaries kept
  INCOMPLETE,    // a replacement failed: the manifest stays, and the next save or start completes it
  MANIFESTLEFT,  // every file replaced, but the manifest could not be removed
};
// *failed names the file that could not be replaced (or the manifest); *replaced counts
// the files of `files`, from the first, that are in place.
COMMITOUTCOME COMMITSTAGED(const std::vector<STAGEDFILE>& files, std::string* failed, size_t* replaced);

// Whether a manifest is waiting to be completed.
bool SAVEPENDING();
// For a program that reads the league without completing a waiting save (the export, the
// diff, a dry run of the import): one line saying that an interrupted save is waiting and
// which state the files on disk hold meanwhile; empty when none is waiting. Touches nothing.
std::string PENDINGSAVENOTICE();

enum class RECOVERY {
  NOTHING,
  COMPLETED,
  FAILED,   // a replacement could not be made, or a file the manifest names is not as it says
  FOREIGN,  // the manifest is a link, or belongs to a user the program does not trust
  BROKEN,   // not a manifest of ours, damaged, or naming files outside the rule
};
// Completes the save a manifest names and removes every leftover temporary file of a save.
// On FAILED, *failed names the file that could not be replaced. Entries the program will not
// touch (links, other users' files) are added to *left.
RECOVERY RECOVERSAVE(std::string* failed, std::vector<std::string>* left = nullptr);
// The one-line message for a recovery that did not complete.
std::string RECOVERYFAILURE(RECOVERY outcome, const std::string& failed);

// What the program left alone (links, other users' entries where it would have removed or
// used one of its own) as one line for row 1; empty when nothing was.
std::string LEFTALONEMESSAGE(const std::vector<std::string>& left);
