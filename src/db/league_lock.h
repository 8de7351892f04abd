#pragma once
// One editor per league: the first copy started on a folder holds its lock for the whole
// run; a second copy opens the league read-only and never writes a game file.
#include <cstdint>

extern int16_t READONLY;  // 1 when another copy holds the league
extern const char READONLYMESSAGE[];
extern const char READONLYQUIT[];
// What the editor tells the user on row 1 when its list first shows (read-only, or an
// interrupted save completed), or null.
extern const char* STARTNOTICE;

// Takes the lock on the current folder, or sets READONLY when another copy holds it. Where
// the file system has no locks the editor works as before.
void LOCKLEAGUE();
