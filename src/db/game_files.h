#pragma once
// The game's database files: one table of them, from which start-up, saving, the editor,
// the output guard and the tools take every name, so that no list of the files can drift.
#include <cstdint>
#include <string>

// The files in the order start-up loads them.
enum GAMEFILEID {
  KEYFILE,
  ATTFILE,
  SEASONFILE,
  SCHEDULEFILE,
  TEAMSFILE,
  CARTEAMSFILE,
  OLDSEASONFILE,
  OLDTEAMSFILE,
  GAMEFILECOUNT
};

struct GAMEFILE {
  const char* NAME;   // as the game names it: "key.db"
  uint8_t** TABLE;    // the table image it is loaded into
  bool OPTIONAL;      // missing, it leaves the table null; required, it ends start-up
  int SAVEORDER;      // its place in a save's order of writing; -1: never written
  const char* STEM;   // a save set's file is the stem with the set number ("key.07"); null: none
};
extern const GAMEFILE GAMEFILES[GAMEFILECOUNT];  // constant: every game file, in loading order

// The files a save writes, in the order of writing (teams.db first).
constexpr int SAVEDFILECOUNT = 5;
const GAMEFILE& SAVEDFILE(int order);

// The name of the file's copy in save set `set`: "key.07".
std::string SETFILENAME(const GAMEFILE& file, int set);

// The game file loaded into table, or null for a table of none.
const GAMEFILE* FILEOFTABLE(const uint8_t* table);

// Whether name (the last part of a path) is one the game or its save sets use: a game
// file's name, or the stem of a saved file with a two-digit set number; in any case.
bool ISGAMEFILENAME(const std::string& name);
// The same for the files a save writes: the five written names and their save sets.
bool ISSAVEDFILENAME(const std::string& name);

// The snapshot that Changes compares with: each .old file is a copy of the table of another
// game file, written only when the user takes a snapshot.
struct SNAPSHOTFILE {
  GAMEFILEID COPY;  // season.old
  GAMEFILEID OF;    // season.db
};
constexpr int SNAPSHOTFILECOUNT = 2;
extern const SNAPSHOTFILE SNAPSHOTFILES[SNAPSHOTFILECOUNT];  // constant
// Whether name is one a save or a snapshot writes (what a save's manifest may name).
bool ISWRITTENFILENAME(const std::string& name);
