#pragma once
// One editor per league: the first copy started on a folder holds its lock for the whole
// run; a second copy opens the league read-only and never writes a game file. A folder that
// cannot be locked opens read-only too, unless the user said --no-lock.
#include <cstdint>
#include <string>

extern int16_t READONLY;  // 1: this copy may not write the league; the lock and saving set it
extern int16_t NOLOCK;    // 1: work without the lock (--no-lock), at the user's risk; main sets it
extern const char READONLYMESSAGE[];  // constant: row 1 when a read-only copy is asked to change or save
extern const char READONLYQUIT[];     // constant: asked at quitting a read-only copy with changes
// What the editor tells the user on row 1 when its list first shows (read-only and why, an
// interrupted save completed, entries left alone), or empty.
extern std::string STARTNOTICE;  // start-up, the lock and the journal's restore write it

// "Couldn't lock the league ('reason')": the league could not be locked, for reason.
std::string LOCKFAILUREMESSAGE(const std::string& reason);
// Why this copy could not lock the league at start (LOCKFAILUREMESSAGE), or empty.
extern std::string LOCKFAILURE;  // written by the lock at start-up only

// Takes the lock on the current folder, or sets READONLY (and STARTNOTICE) when another copy
// holds it or the folder cannot be locked.
void LOCKLEAGUE();
