#pragma once
// V: the list filter as the list screen shows and sets it. The filter itself (its language,
// which kinds it applies to, which entries pass) lives in stats/filter.h; this is the prompt,
// the marks on title rows 1 and 2, and the notice that a kind lacks one of its columns.
#include <string>

// Asks "Filter:" with the current filter as its text. Enter sets the text typed (an empty
// one clears the filter) and rebuilds the list; Esc keeps the filter. A text that does not
// parse keeps the filter too. Returns true when it left a notice on row 1 (the error),
// which stands until the next key.
bool FILTERPROMPT();

// The mark on row 1 beside the season and Changes marks: "Filter on " while the filter
// applies to the shown kind, "Filter off here " while the kind lacks one of its columns,
// "" with no filter.
std::string FILTERMARK();

// Row 2 while a filter is on: the sort ("Sorted by goals (descending order) (position)",
// shortened to "Sorted by goals (descending)" when the row needs the room) and then
// "Filter: <text>", the text cut with "..." when even that leaves too little, so that both
// fit the row's 80 columns.
std::string SORTANDFILTERROW(const char* sortColumn, bool descending, const char* cursorColumn);

// When the shown kind lacks a column of the filter and this is the first time it is shown
// with this filter, puts the reason on row 1 and returns true (the notice stands until the
// next key). Every new filter is told once more for each kind.
bool SHOWFILTERERRORONCE();

// Forgets which kinds have been told (a new run of the list screen).
void RESETFILTERNOTICES();
