#pragma once
// The constant tables that name the 13 lines, place them on the line editor's screen and
// steer the line cursor.
#include <cstdint>

extern const char* const LINETEXT1[13];  // constant: the 13 lines' labels
extern const uint8_t LINEDATA1[53];       // constant: labels' places and slots (fields below)

// LINEDATA1 holds LINELABELBYTES bytes per line, read through these fields.
constexpr int LINECOUNT = 13;
constexpr int LINELABELBYTES = 4;
constexpr int LINELABELCOLUMN = 0;  // screen column of the line's label
constexpr int LINELABELROW = 1;     // screen row of the label and the line's cells
constexpr int LINEPOSITIONS = 2;    // the line's slots in the line block
// The LINEDATA1 entry of a line (0 to 12).
inline const uint8_t* LINELABEL(int line) { return LINEDATA1 + LINELABELBYTES * line; }

extern const uint8_t LINEDATA2[51][5];  // constant: the cells' places and moves (fields below)

// The fields of a LINEDATA2 entry (one line cell; column 0 marks a separator).
constexpr int LINECELLCOLUMN = 0;  // screen column of the cell
constexpr int LINECELLROW = 1;     // screen row of the cell
constexpr int LINECELLSLOT = 2;    // the cell's slot in the line block
constexpr int LINECELLUP = 3;      // entries back for Up (0: no move)
constexpr int LINECELLDOWN = 4;    // entries forward for Down (0: no move)

// The line block slot of line's first position: the positions of the lines before it, in
// block order.
inline int LINEFIRSTSLOT(int line) {
  int slot = 0;
  for (int l = 0; l < line; ++l) slot += LINELABEL(l)[LINEPOSITIONS];
  return slot;
}
