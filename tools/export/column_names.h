#pragma once
// Naming a column on the command line: by its text or by its unique header abbreviation.
#include <cstdint>
#include <string>

namespace rinkexport {

// The index of the column of kind named by text (any case) or by a header abbreviation
// that only one column of the kind carries. The column must be one the sort keys reach
// (below COLUMNCOUNT). On failure returns -1 with a one-line message in *error.
int16_t sortColumnByName(int16_t kind, const std::string& name, std::string* error);

}  // namespace rinkexport
