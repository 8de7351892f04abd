#pragma once
// The programs' text for standard output and error, in UTF-8. On a Windows console it goes
// through the console's UTF-16 call, so names, arrows and accented letters show as they do
// elsewhere (the bytes written as they are would be read in the console's code page); to a
// pipe or a file, and on other systems, the bytes go unchanged.
#include <cstdio>
#include <string_view>

// Writes text to stream (stdout or stderr) after what the stream holds; false on an error.
bool WRITETEXT(std::FILE* stream, std::string_view text);

// Before a program that failed to start ends: when its console window is its own (a
// double-click in the file manager opened it), waits for a key so that the message can be
// read before the window closes. Elsewhere it returns at once.
void HOLDOWNWINDOW();
