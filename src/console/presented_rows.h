#pragma once
// What a console that is written cell by cell (the Windows console) was last given, so
// that a frame writes only the rows that changed, each run of adjacent changed rows in one
// call. A console with fewer lines than the screen shows the part of it that holds the row
// in focus, as the terminal backend does. Kept apart from the console API so that what a frame costs is measured anywhere.
#include <algorithm>
#include <cstddef>

#include "console/screen.h"

namespace console {

class PresentedRows {
 public:
  // The console's contents are unknown (a new or resized buffer): the next frame writes
  // every row.
  void invalidate() { valid_ = false; }

  // Calls write(firstRow, rowCount, cells) for each run of the rows top+1 .. top+lines of
  // the screen that differ from the last frame; firstRow counts from 0 at top, cells[r][c]
  // are the row-major cells of the run. A different view (top or lines) writes every row.
  // Returns the number of cells written.
  template <class Write>
  size_t present(const Screen& screen, int top, int lines, Write&& write) {
    lines = std::clamp(lines, 0, MAXROWS);
    const bool sameView = valid_ && top == top_ && lines == lines_;
    bool changed[MAXROWS];
    for (int y = 0; y < lines; ++y) {
      changed[y] = !sameView;
      for (int x = 0; x < COLUMNS; ++x) {
        const Cell c = screen.cell(x + 1, top + y + 1);
        if (!(cells_[y][x] == c)) {
          cells_[y][x] = c;
          changed[y] = true;
        }
      }
    }
    valid_ = true;
    top_ = top;
    lines_ = lines;
    size_t written = 0;
    for (int y = 0; y < lines;) {
      if (!changed[y]) {
        ++y;
        continue;
      }
      int end = y;
      while (end < lines && changed[end]) ++end;
      write(y, end - y, cells_ + y);
      written += static_cast<size_t>(end - y) * COLUMNS;
      y = end;
    }
    return written;
  }

 private:
  Cell cells_[MAXROWS][COLUMNS];
  int top_ = 0, lines_ = 0;
  bool valid_ = false;
};

// The first screen row (0-based) a window of `lines` rows shows of a screen of `rows`: the
// top whenever the row to keep (1-based) fits there, else the least scrolling from `top`
// that keeps it in view.
int viewTopFor(int keep, int rows, int lines, int top);

}  // namespace console
