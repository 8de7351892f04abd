/*
 * Holds the screen's cells and cursor in memory. Drawing goes through setCell, which drops
 * positions outside the current rows and raises the generation only when a cell really differs, so
 * drawing the same content again leaves a backend nothing to present. reset alone fills the cells
 * directly and raises the generation once.
 */
#include "console/screen.h"

#include <algorithm>

namespace console {

void Screen::reset(int rows) {
  rows_ = std::clamp(rows, MINROWS, MAXROWS);
  // Clears all MAXROWS rows, not just the first rows_.
  for (auto& row : cells_) std::fill(std::begin(row), std::end(row), Cell{});
  curCol_ = curRow_ = 1;
  cursorShown_ = false;
  focusRow_ = 0;
  ++generation_;
}

static bool onScreen(int col, int row, int rows) {
  return col >= 1 && col <= COLUMNS && row >= 1 && row <= rows;
}

Cell Screen::cell(int col, int row) const {
  return onScreen(col, row, rows_) ? cells_[row - 1][col - 1] : Cell{};
}

void Screen::setCell(int col, int row, Cell c) {
  if (!onScreen(col, row, rows_)) return;
  Cell& dst = cells_[row - 1][col - 1];
  if (dst == c) return;
  dst = c;
  ++generation_;
}

void Screen::write(std::string_view bytes) {
  for (unsigned char b : bytes) {
    // No wrapping: "abc" from column 79 shows "ab", drops the c and leaves the cursor at column
    // 82.
    setCell(curCol_, curRow_, Cell{b, attr_});
    ++curCol_;
  }
}

void Screen::clear() {
  for (int r = 1; r <= rows_; ++r)
    for (int c = 1; c <= COLUMNS; ++c) setCell(c, r, Cell{' ', attr_});
}

void Screen::readRow(int row, Cell out[COLUMNS]) const {
  for (int c = 1; c <= COLUMNS; ++c) out[c - 1] = cell(c, row);
}

void Screen::writeRow(int row, const Cell in[COLUMNS]) {
  for (int c = 1; c <= COLUMNS; ++c) setCell(c, row, in[c - 1]);
}

std::string Screen::rowText(int row) const {
  std::string text(COLUMNS, ' ');
  for (int c = 1; c <= COLUMNS; ++c) text[c - 1] = static_cast<char>(cell(c, row).ch);
  return text;
}

Screen& screen() {
  static Screen theScreen;
  return theScreen;
}

}  // namespace console
