/*
 * Turns a column name from the command line into an index the sort accepts, or into a message that
 * says why not.
 */
#include "export/column_names.h"

#include <vector>

#include "export/options.h"
#include "stats/column_names.h"
#include "stats/columns.h"

namespace rinkexport {

int16_t sortColumnByName(int16_t kind, const std::string& name, std::string* error) {
  const LISTKIND& k = SORTTABLE[kind];
  int16_t found = -1;
  {
    const std::vector<int16_t> matches = COLUMNSNAMED(kind, name);
    // Every match is quoted by its full text, so the user can pick one that is unique.
    if (matches.size() > 1) {
      std::string list;
      for (int16_t c : matches) list += std::string(list.empty() ? "" : ", ") + "'" + k.TEXTS[c] + "'";
      *error = "column '" + name + "' is ambiguous for the " + kindName(kind) + ": " + list;
      return -1;
    }
    if (matches.size() == 1) found = matches[0];
  }
  if (found < 0) {
    *error = "unknown column '" + name + "' for the " + kindName(kind) +
             " (rinktool-export --list " + kindName(kind) + " --columns lists them)";
    return -1;
  }
  // Such a column exists and is exported, but lies past those the sort keys reach, so it gets its
  // own message instead of "unknown".
  if (found >= k.COLUMNCOUNT) {
    *error = std::string("the ") + kindName(kind) + " can't be sorted by '" + k.TEXTS[found] + "'";
    return -1;
  }
  return found;
}

}  // namespace rinkexport
