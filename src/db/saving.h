#pragma once
// Writing the five changeable tables back to the game's files and to every save set.
#include <cstdint>

// The five tables a save writes, in the order of writing: the main file's name and the
// format of a save set's file name (with the set number).
struct SAVEDFILE {
  uint8_t* const* TABLE;
  const char* MAINFILE;
  const char* SETFORMAT;
};
extern const SAVEDFILE SAVEDFILES[5];

void SAVE(int16_t confirm);
// Replaces the named file with the table's bytes. 1 on success; 0 after a failure has been
// reported and acknowledged.
int16_t DISKWRITE(const uint8_t* table, const char* name);
