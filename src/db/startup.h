#pragma once
// Start-up: loading the game's files into table images, the data variant, the save sets.
#include <cstdint>
#include <string>

// Loads every game file of the current folder, sets MAXTEAMS, YEAR, QRXTYPE and SAVETABLE,
// and runs the consistency pass. Returns 0 when ready, otherwise the exit status (1, or 20
// when teams.db cannot be opened a second time) with the one-line message in *error.
int STARTUP(std::string* error);
// The one-line message of a failed STARTUP for a tool to print: its own, or, for status 20,
// which the editor ends without a message, that teams.db could not be opened.
std::string STARTUPFAILURE(const std::string& error);

// Whether the current folder looks like a league's: a game file that start-up requires is
// there, or an interrupted save waits to bring them. Without one, a program says what a
// league folder is rather than which file it missed.
bool LEAGUEHERE();

// Before STARTUP in the editor: takes the league's lock (or sets READONLY), completes a
// save that was interrupted and removes what an interrupted save left. Sets STARTNOTICE.
// 0, or 1 with the message in *error when an interrupted save cannot be completed.
int PREPARELEAGUE(std::string* error);

// The program: PREPARELEAGUE, STARTUP, then prepareLists (the start-up list settings and the team list,
// which live above this layer), the main loop, and the credit text. Returns the exit status.
int MAIN(void (*prepareLists)(), void (*eventLoop)());

extern const std::string AUTHOR;  // constant: the credit text printed at the end, with the version
