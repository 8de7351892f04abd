#pragma once
// The W command: writes the shown list to a file or the printer.
#include <string>

// Returns true when it left its confirmation on row 1, which stands until the next key.
bool WRITELIST();
// The list as it is written, by W and by the export's text output alike: with a filter that
// applies to the shown kind its title line (LISTFILTERTITLE), then the header line of the
// shown page and one line per entry, each ended by a line feed, drawn by the list view
// onto a capture stream. False when the capture fails.
bool LISTTEXT(std::string* text);
