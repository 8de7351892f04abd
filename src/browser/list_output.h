#pragma once
// The W command: writes the shown list to a file or the printer.

// Returns true when it left its confirmation on row 1, which stands until the next key.
bool WRITELIST();
