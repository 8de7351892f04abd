#pragma once
// Writing the five changeable tables back to the game's files and to every save set. A save
// plans (which files differ, which another program changed), asks every question, and only
// then commits; right before its commit point it checks every file again, so nothing written
// meanwhile is overwritten unasked.
#include <cstdint>
#include <string>
#include <vector>

#include "db/known_files.h"

// One file a save would replace.
struct SAVEPLANFILE {
  std::string NAME;      // as found in the game folder
  const uint8_t* TABLE;  // the bytes it gets
  bool CHANGEDONDISK;    // another program wrote it since it was read or written
  DISKSTATE ONDISK;      // what it holds now; the commit replaces only that
};
using SAVEPLAN = std::vector<SAVEPLANFILE>;

// The files whose bytes differ from what they hold, in the order of writing.
SAVEPLAN PLANSAVE();

enum class SAVEOUTCOME {
  DONE,
  CHANGED,  // a file changed on disk after the plan: nothing written, *message names it
  FAILED,   // nothing more is written; *message says why
};
// Stages, keeps the backup, checks every file of the plan again, then commits. Entries the
// save would not touch (links, other users' files) are added to *left.
SAVEOUTCOME COMMITSAVE(const SAVEPLAN& plan, std::string* message, std::vector<std::string>* left);
// The same commit for any plan of game files (a save's, a snapshot's), leaving the journal
// alone; *committed tells whether it passed its commit point (the files then hold, or will
// hold once the manifest is completed, the plan's bytes; FAILED may still say a replacement
// is left to the next start).
SAVEOUTCOME COMMITFILES(const SAVEPLAN& plan, std::string* message, std::vector<std::string>* left,
                        bool* committed);

// Completes a save this run left unfinished (a replacement failed after its commit point);
// false with the message when it cannot.
bool FINISHPENDINGSAVE(std::string* message);

// A read-only copy takes the league's lock if it is free now and no file changed on disk
// since this copy read it; true when it may save (also when it held the lock already),
// else false with the reason in *why.
bool REGAINLOCK(std::string* why);

// The save command: asks "Are you sure to save?" when confirm is set, then every question
// about files changed by another program, then commits; reports on row 1.
void SAVE(int16_t confirm);
