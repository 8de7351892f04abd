#pragma once
// The pages of the three lists: every page of the kind as one table, its rows in the list's
// default order and its cells the values the export writes (export/column_values.h).
#include <cstdint>
#include <string>

namespace rinksite {

// The whole page of kind (KINDPLAYERS, KINDGOALIES, KINDTEAMS) with the Play-offs and
// Changes bits given; leaves the list state as the last table built it.
std::string listPage(int16_t kind, bool playoffs, bool changes, const std::string& siteTitle);

}  // namespace rinksite
