#pragma once
// z and Z on the list screen, and the names the history gives the list's changes.
#include <cstdint>
#include <string>

// What the character key would change, named before it runs ("edit of goals, Bob Bear").
std::string CHANGENAME(int key, int32_t markedPlayer);
// z: undoes the last change; Z: redoes the next one. The list is rebuilt and redrawn, and
// the status line names what was undone or redone.
void UNDOKEY();
void REDOKEY();
