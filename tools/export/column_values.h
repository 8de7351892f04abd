#pragma once
// The value that a row shows in one column, for the CSV and JSON output: the list values of
// stats/cell_value.h (the filter compares the same values), under the export's names.
#include <cstdint>
#include <vector>

#include "stats/cell_value.h"
#include "stats/lists.h"

namespace rinkexport {

using ::CellValue;
using ::FIRSTNAMECOLUMN;
using ::LASTNAMECOLUMN;
using ::TEAMCODECOLUMN;

// The value of column (an index into the kind's table, every page) for entry, with the
// list settings in FLAG and the kind's COLUMNS as they are.
inline CellValue columnValue(int16_t kind, int16_t column, const LISTENTRY& entry) {
  return COLUMNVALUE(kind, column, entry);
}
inline std::vector<int16_t> extraColumns(int16_t kind) { return EXTRACOLUMNS(kind); }
inline const char* extraColumnName(int16_t column) { return EXTRACOLUMNNAME(column); }

}  // namespace rinkexport
