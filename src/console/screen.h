#pragma once
// The text screen model: 80 columns x 25 to MAXROWS rows of {character byte, attribute byte,
// underline}.
// Everything the program draws lands here; a backend (terminal or test script) presents it.
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

constexpr int COLUMNS = 80;
constexpr int MINROWS = 25;   // the classic text mode; every screen is laid out for it
constexpr int MAXROWS = 100;  // the tallest screen: a taller terminal shows it at its top
constexpr uint8_t DEFAULTATTR = 0x07;  // light grey on black

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = DEFAULTATTR;
  // A mark the PC attribute has no bit for (the sort column's header); every write clears it.
  bool underline = false;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen() { reset(25); }

  // Switch to a text mode of `rows` rows (MINROWS to MAXROWS; outside, the nearest): blank
  // cells in light grey on black, cursor at (1, 1), hidden; the current attribute is kept.
  void reset(int rows);
  int rows() const { return rows_; }

  // Positions are 1-based. Out-of-screen positions read as a blank cell and ignore writes.
  Cell cell(int col, int row) const;
  void setCell(int col, int row, Cell c);

  void setCursor(int col, int row) { curCol_ = col; curRow_ = row; }
  int cursorCol() const { return curCol_; }
  int cursorRow() const { return curRow_; }
  void showCursor(bool shown) { cursorShown_ = shown; }
  bool cursorShown() const { return cursorShown_; }

  // The row a terminal smaller than the screen must keep in view (the list's cursor line);
  // 0: the cursor's row.
  void setFocusRow(int row) { focusRow_ = row; }
  int focusRow() const { return focusRow_ ? focusRow_ : curRow_; }

  void setAttr(uint8_t attr) { attr_ = attr; }
  uint8_t attr() const { return attr_; }

  // Writes bytes at the cursor in the current attribute and advances the cursor.
  // Every byte is a glyph (no control characters); output past column 80 is clipped.
  void write(std::string_view bytes);
  // Blanks the whole screen in the current attribute.
  void clear();

  // One screen line of cells (the list's cursor highlight works on these).
  void readRow(int row, Cell out[COLUMNS]) const;
  void writeRow(int row, const Cell in[COLUMNS]);

  // Test helpers: the 80 characters of a row, and the attribute of one cell.
  std::string rowText(int row) const;
  uint8_t attrAt(int col, int row) const { return cell(col, row).attr; }

  // Bumped by every change of a cell; lets a backend skip presenting an unchanged screen.
  uint64_t generation() const { return generation_; }

 private:
  Cell cells_[MAXROWS][COLUMNS];
  int rows_ = 25;
  int curCol_ = 1, curRow_ = 1;
  bool cursorShown_ = false;
  int focusRow_ = 0;
  uint8_t attr_ = DEFAULTATTR;
  uint64_t generation_ = 0;
};

// The one screen of the program.
Screen& screen();

}  // namespace console
