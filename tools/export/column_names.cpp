#include "export/column_names.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "export/options.h"
#include "stats/columns.h"

namespace rinkexport {

namespace {

bool sameText(const std::string& a, const char* b) {
  const std::string other = b;
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

int16_t sortColumnByName(int16_t kind, const std::string& name, std::string* error) {
  const LISTKIND& k = SORTTABLE[kind];
  const int16_t rows = COLUMNROWS(kind);
  int16_t found = -1;
  for (int16_t c = 0; c < rows && found < 0; ++c)
    if (sameText(name, k.TEXTS[c])) found = c;
  if (found < 0) {
    std::vector<int16_t> matches;
    for (int16_t c = 0; c < rows; ++c)
      if (sameText(name, COLUMNHEADER(kind, c))) matches.push_back(c);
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
  if (found >= k.COLUMNCOUNT) {
    *error = std::string("the ") + kindName(kind) + " can't be sorted by '" + k.TEXTS[found] + "'";
    return -1;
  }
  return found;
}

}  // namespace rinkexport
