#pragma once
// Bringing a file's values into the loaded league: every cell compared with the value the
// list shows, every differing editable value stored by the record editor's own rules.
#include <string>
#include <vector>

#include "import/table_file.h"

namespace rinkimport {

struct ImportReport {
  std::vector<std::string> changes;  // "record: column: old → new"
  std::vector<std::string> notes;    // entered values that the rules store otherwise
  std::vector<std::string> errors;   // "where: column: what"; any of them means nothing is saved
                                     // (the first 100, then "and N more errors")
  size_t errorCount = 0;             // all of them
  int changedRecords = 0;
  bool teams = false;                // the file is a team list
};

// Compares file with the tables (loaded, with FLAG and the column tables set for the
// regular season or the play-offs) and makes the changes in the tables, then runs the
// consistency pass. Columns that cannot be edited must hold the league's value, before or
// after the changes, unless ignoreComputed.
ImportReport importTable(const TableFile& file, const std::string& name, bool ignoreComputed);

}  // namespace rinkimport
