/*
 * Draws a framed window of notes and keys over the current screen, waits for a key and puts the
 * screen back. SHOWHELP takes a SavedScreen before it draws, builds all lines as plain text, sizes
 * and centres the frame from them, and writes cells through put. Notes come first, then the keys;
 * lines beyond the screen's height are dropped from the end.
 */
#include "console/help.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"

namespace {

// Code page 437 single-line frame.
constexpr uint8_t TOPLEFT = 218, TOPRIGHT = 191, BOTTOMLEFT = 192, BOTTOMRIGHT = 217;
constexpr uint8_t HORIZONTAL = 196, VERTICAL = 179;
// The program's colours: frame light blue, title green, text light grey, all on black.
constexpr uint8_t FRAMEATTR = 0x09, TITLEATTR = 0x02, TEXTATTR = 0x07;
constexpr int KEYWIDTH = 12;  // the keys' part of a column, then the action
constexpr char CLOSING[] = " any key closes ";

// Everything of the screen that drawing the window changes.
struct SavedScreen {
  SavedScreen() : rows(console::screen().rows()) {
    const console::Screen& s = console::screen();
    for (int r = 1; r <= rows; ++r) s.readRow(r, cells[r - 1]);
    column = s.cursorCol();
    row = s.cursorRow();
    shown = s.cursorShown();
    attr = s.attr();
    front = OLDFRONT;
    back = OLDBACK;
  }
  void restore() const {
    console::Screen& s = console::screen();
    for (int r = 1; r <= rows; ++r) s.writeRow(r, cells[r - 1]);
    s.setCursor(column, row);
    s.showCursor(shown);
    // The attribute and the OLDFRONT and OLDBACK pair go back together, because SETCOLOR keeps
    // them in step and other code passes OLDBACK on.
    s.setAttr(attr);
    OLDFRONT = front;
    OLDBACK = back;
  }
  int rows;
  console::Cell cells[console::MAXROWS][console::COLUMNS];
  int column, row;
  bool shown;
  uint8_t attr, front, back;
};

// Writes cells with their own attribute and leaves the cursor and current colour alone. It does
// not clip, so the caller must keep the text within the row.
void put(int column, int row, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    console::screen().setCell(column + static_cast<int>(i), row,
                              console::Cell{static_cast<uint8_t>(text[i]), attr});
}

std::string keyCell(const HELPKEY& key, size_t width) {
  std::string cell = key.KEYS;
  // At least one blank parts keys and action: "F1, ?" is padded to 12, while keys of 12 characters
  // get 13.
  cell.resize(std::max<size_t>(cell.size() + 1, KEYWIDTH), ' ');
  cell += key.ACTION;
  cell.resize(width, ' ');
  return cell;
}

}  // namespace

bool SHOWHELP(const std::string& title, const std::vector<std::string>& notes,
              const std::vector<HELPKEY>& keys, bool followResize) {
  const SavedScreen saved;
  const int screenRows = console::screen().rows();
  const size_t innerMax = console::COLUMNS - 4;  // a frame and a blank on each side

  // One column of keys if it fits the screen, else two side by side.
  const int roomForKeys = std::max(1, screenRows - 2 - static_cast<int>(notes.size()) -
                                          (notes.empty() ? 0 : 1));
  // On 25 rows with three notes, 25 - 2 - 3 - 1 leaves 19 rows, so a twentieth key brings the
  // second column.
  const bool twoColumns = static_cast<int>(keys.size()) > roomForKeys;
  // Two columns share 76 less the two blanks between them, 37 each.
  const size_t columnWidth = twoColumns ? (innerMax - 2) / 2 : innerMax;
  std::vector<std::string> lines(notes.begin(), notes.end());
  if (!notes.empty() && !keys.empty()) lines.emplace_back();
  // Rounded up, so the left column takes the odd key: of 21 keys it holds 11, and the last row has
  // no right half. The order runs down the left column, then down the right.
  const size_t half = twoColumns ? (keys.size() + 1) / 2 : keys.size();
  for (size_t i = 0; i < half; ++i) {
    std::string line = keyCell(keys[i], columnWidth);
    if (twoColumns && i + half < keys.size()) line += "  " + keyCell(keys[i + half], columnWidth);
    lines.push_back(line);
  }

  size_t inner = title.size() + 2;
  // sizeof counts the terminating NUL too, which gives one column more than the closing text
  // needs.
  inner = std::max(inner, sizeof CLOSING);
  // keyCell padded the lines to the full column width; without stripping those blanks the window
  // would be as wide as the screen whenever it lists keys.
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    inner = std::max(inner, line.size());
  }
  inner = std::min(inner, innerMax);
  const int shownLines = std::min(static_cast<int>(lines.size()), screenRows - 2);
  const int width = static_cast<int>(inner) + 4;
  // Columns and rows count from 1: an inner width of 40 makes the frame 44 wide, from column 19 to
  // 62.
  const int left = (console::COLUMNS - width) / 2 + 1;
  const int top = (screenRows - (shownLines + 2)) / 2 + 1;

  const std::string rule(static_cast<size_t>(width - 2), static_cast<char>(HORIZONTAL));
  put(left, top, std::string(1, static_cast<char>(TOPLEFT)) + rule + static_cast<char>(TOPRIGHT),
      FRAMEATTR);
  // Appended to a blank rather than " " + title, over which GCC 12 warns falsely (-Wrestrict).
  std::string shownTitle = " ";
  // Cutting the title to inner - 2 leaves room for its two blanks inside the frame.
  shownTitle.append(title, 0, inner - 2).append(" ");
  put(left + (width - static_cast<int>(shownTitle.size())) / 2, top, shownTitle, TITLEATTR);
  for (int i = 0; i < shownLines; ++i) {
    const int row = top + 1 + i;
    std::string text = lines[static_cast<size_t>(i)].substr(0, inner);
    text.resize(inner, ' ');
    put(left, row, std::string(1, static_cast<char>(VERTICAL)), FRAMEATTR);
    put(left + 1, row, " " + text + " ", TEXTATTR);
    put(left + width - 1, row, std::string(1, static_cast<char>(VERTICAL)), FRAMEATTR);
  }
  const int bottom = top + shownLines + 1;
  put(left, bottom,
      std::string(1, static_cast<char>(BOTTOMLEFT)) + rule + static_cast<char>(BOTTOMRIGHT),
      FRAMEATTR);
  put(left + width - 2 - static_cast<int>(std::strlen(CLOSING)), bottom, CLOSING, FRAMEATTR);
  console::screen().showCursor(false);

  // Any key closes it; an extended key is read whole.
  const int key = followResize ? GETKEYORRESIZE() : GETKEY();
  if (key == console::keys::EXTENDED) GETKEY();
  saved.restore();
  return key == console::keys::RESIZED;
}
