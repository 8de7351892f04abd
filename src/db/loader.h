#pragma once
// Loading one game file into a table image.
#include <cstdint>
#include <string>

// Reads one file into a new table image. With optional = 0 a failure ends the program
// with its one-line message and exit status 1; with optional != 0 it returns null silently.
uint8_t* LOAD(const char* name, int16_t optional);

// LOAD without ending the program: null and the message (e.g. "Couldn't open 'key.db'")
// in *error when the file cannot be opened, read whole, or is too large.
uint8_t* LOADTABLE(const char* name, std::string* error);
