#pragma once
// Start-up: loading the game's files into table images, the data variant, the save sets.
#include <cstdint>
#include <string>

// Reads one file into a new table image. With optional = 0 a failure ends the program
// with its one-line message and exit status 1; with optional != 0 it returns null silently.
uint8_t* LOAD(const char* name, int16_t optional);

// LOAD without ending the program: null and the message (e.g. "Couldn't open 'key.db'")
// in *error when the file cannot be opened, read whole, or is too large.
uint8_t* LOADTABLE(const char* name, std::string* error);

// Loads every game file of the current folder, sets MAXTEAMS, YEAR, QRXTYPE and SAVETABLE,
// and runs the consistency pass. Returns 0 when ready, otherwise the exit status (1, or 20
// when teams.db cannot be opened a second time) with the one-line message in *error.
int STARTUP(std::string* error);

// Before STARTUP in the editor: takes the league's lock (or sets READONLY), completes a
// save that was interrupted and removes what an interrupted save left. Sets STARTNOTICE.
// 0, or 1 with the message in *error when an interrupted save cannot be completed.
int PREPARELEAGUE(std::string* error);

// The program: PREPARELEAGUE, STARTUP, then prepareLists (the start-up list settings and the team list,
// which live above this layer), the main loop, and the credit text. Returns the exit status.
int MAIN(void (*prepareLists)(), void (*eventLoop)());

extern const char AUTHOR[];  // credit text printed at the end
