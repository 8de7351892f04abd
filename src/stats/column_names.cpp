/*
 * Turns a typed name into column indexes, trying the full texts before the abbreviations, which
 * several columns may share.
 */
#include "stats/column_names.h"

#include <cctype>

#include "stats/columns.h"

bool SAMETEXT(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0') return false;
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return b[i] == '\0';
}

std::vector<int16_t> COLUMNSNAMED(int16_t kind, const std::string& name) {
  // An unknown kind has 0 rows, so SORTTABLE is never indexed with it.
  const int16_t rows = COLUMNROWS(kind);
  for (int16_t c = 0; c < rows; ++c)
    if (SAMETEXT(name, SORTTABLE[kind].TEXTS[c])) return {c};
  std::vector<int16_t> matches;
  for (int16_t c = 0; c < rows; ++c)
    if (SAMETEXT(name, COLUMNHEADER(kind, c))) matches.push_back(c);
  return matches;
}
