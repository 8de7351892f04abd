#pragma once
// Find: the cursor to the next entry of the shown list whose name holds a text.

// F, f: asks "Find" and finds the text's next match.
void FINDPROMPT();
// F3: the next match of the last text (asks for one when there is none yet).
void FINDAGAIN();
// Whether the entry's name holds text: a player's first or last name or "first last",
// a team's long name; case-insensitive, code page 437 letters folded.
bool ENTRYMATCHES(const struct LISTENTRY& entry, const char* text);
// Whether "Not found" covers the first title row; reading it clears it, and the caller
// redraws the titles after the next key.
bool TAKEFINDNOTICE();
// Forgets the last text (start of the main loop).
void RESETFIND();
