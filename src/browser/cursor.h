#pragma once
// Moving the list cursor: the navigation keys of the main loop.
// Each returns whether the list must be redrawn.
bool CURSORUP();
bool CURSORDOWN();
bool PAGEUP();
bool PAGEDOWN();
void CURSORHOME();
// The cursor on entry n of the list, the page moved only when the entry is not on it.
void SHOWENTRY(int n);
// Column cursor: to the previous or next editable column of the shown page, wrapping.
void COLUMNLEFT();
void COLUMNRIGHT();
// The cursor on the last entry; after a shrink of the list, the cursor back on an entry.
void CURSOREND();
void CHECKCURSOREND();
// After the list screen shrank: keeps the cursor on the same entry, on a visible row.
void KEEPCURSORVISIBLE();
// Scrolls the list by rows (up when negative) as far as it goes; the cursor stays on its
// entry while that is in view, else on the nearest row. Returns whether the list moved.
bool SCROLLLIST(int rows);
