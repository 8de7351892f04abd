#pragma once
// Writing the five changeable tables back to the game's files and to every save set.
#include <cstdint>

void SAVE(int16_t confirm);
// Replaces the named file with the table's bytes. 1 on success; 0 after a failure has been
// reported and acknowledged.
int16_t DISKWRITE(const uint8_t* table, const char* name);
