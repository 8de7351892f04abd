#pragma once
// The column cursor of each page: Left and Right move it over the editable columns that the
// shown page has on screen, and every page of every list kind keeps its own.

// Whether column is editable on the shown page (the column cursor may stand on it).
bool CURSORCOLUMN(int column);
// Before the shown page or kind changes: remembers PLAYERCURSORX for it.
void LEAVEPAGE();
// After the change: PLAYERCURSORX as the new page left it, or its first editable column.
void ENTERPAGE();
// Forgets every page's column cursor (start of the main loop).
void RESETPAGECURSORS();
