#pragma once
// The pages of the three lists: every page of the kind as one table, its rows in the list's
// default order and its cells the values the export writes (export/column_values.h).
#include <cstdint>
#include <string>

namespace rinksite {

// The whole page of kind (KINDPLAYERS, KINDGOALIES, KINDTEAMS) with the Play-offs and
// Changes bits given; leaves the list state as the last table built it.
std::string listPage(int16_t kind, bool playoffs, bool changes, const std::string& siteTitle);

// Builds the list of one page as the main loop does with the sort the list starts with: the
// players of every team when team is negative, else those of team record `team` (as the
// export's --team selects it).
void buildList(int16_t kind, int16_t page, bool playoffs, bool changes, int16_t team = -1);

// The list just built as one table section; exportArguments is its data-export (the
// rinktool-export arguments of the same rows), none when empty.
std::string listTable(int16_t kind, int16_t page, const std::string& exportArguments);

}  // namespace rinksite
