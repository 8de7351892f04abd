#include "db/league_lock.h"

#include "db/file_layer.h"

int16_t READONLY = 0;
const char READONLYMESSAGE[] = "Read-only: another copy of the editor has this league open";
const char READONLYQUIT[] = "Read-only: changes can't be saved. Quit anyway?";
const char* STARTNOTICE = nullptr;

void LOCKLEAGUE() { READONLY = LOCKFOLDER(".") == FOLDERLOCK::BUSY ? 1 : 0; }
