#pragma once
// Where each column stands in the header line of a page: the cells of its abbreviation.
// A column with cells of its own is the abbreviation over them; a computed one (points, the
// percentages), which has none, is its abbreviation among the page's columns without cells,
// in the order of the table.
#include <cstdint>

// The column (of the kind's sort columns) whose abbreviation covers cell x (0-based) of the
// header line of page, or -1: a blank, "Cnt", a column that is never sorted by.
int16_t HEADERCOLUMNAT(int16_t kind, int16_t page, int x);

// The cells (0-based) of column's abbreviation (any column of the kind's table) in the
// header line of page; false when the page's header does not show it.
bool HEADERCELLS(int16_t kind, int16_t page, int16_t column, int* first, int* last);
