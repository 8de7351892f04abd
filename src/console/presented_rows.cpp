/*
 * Chooses which rows a short window shows: with 25 rows, 20 lines and top 0, keeping row 23 gives
 * top 3.
 */
#include "console/presented_rows.h"

#include <algorithm>

namespace console {

int viewTopFor(int keep, int rows, int lines, int top) {
  if (lines >= rows) return 0;
  if (keep >= 1 && keep <= lines) return 0;
  if (keep > lines && keep <= rows) {
    if (keep < top + 1) top = keep - 1;
    if (keep > top + lines) top = keep - lines;
  }
  return std::clamp(top, 0, rows - lines);
}

}  // namespace console
