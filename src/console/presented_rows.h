#pragma once
// What a console that is written cell by cell (the Windows console) was last given, so
// that a frame writes only the rows that changed, each run of adjacent changed rows in one
// call. Kept apart from the console API so that what a frame costs is measured anywhere.
#include <cstddef>

#include "console/screen.h"

namespace console {

class PresentedRows {
 public:
  // The console's contents are unknown (a new or resized buffer): the next frame writes
  // every row.
  void invalidate() { valid_ = false; }

  // Calls write(firstRow, rowCount, cells) for each run of rows of the screen that differ
  // from the last frame; rows are 0-based, cells[r][c] the row-major cells of the run.
  // Returns the number of cells written.
  template <class Write>
  size_t present(const Screen& screen, Write&& write) {
    const int rows = screen.rows();
    bool changed[MAXROWS];
    for (int y = 0; y < rows; ++y) {
      changed[y] = !valid_ || rows != rows_;
      for (int x = 0; x < COLUMNS; ++x) {
        const Cell c = screen.cell(x + 1, y + 1);
        if (!(cells_[y][x] == c)) {
          cells_[y][x] = c;
          changed[y] = true;
        }
      }
    }
    valid_ = true;
    rows_ = rows;
    size_t written = 0;
    for (int y = 0; y < rows;) {
      if (!changed[y]) {
        ++y;
        continue;
      }
      int end = y;
      while (end < rows && changed[end]) ++end;
      write(y, end - y, cells_ + y);
      written += static_cast<size_t>(end - y) * COLUMNS;
      y = end;
    }
    return written;
  }

 private:
  Cell cells_[MAXROWS][COLUMNS];
  int rows_ = 0;
  bool valid_ = false;
};

// The first screen row (0-based) a window of `lines` rows shows of a screen of `rows`: the
// top whenever the row to keep (1-based) fits there, else the least scrolling from `top`
// that keeps it in view.
int viewTopFor(int keep, int rows, int lines, int top);

}  // namespace console
