// The constant tables that name the 13 lines, place them on the line editor's screen and
// steer the line cursor.
#include "lines/line_tables.h"

const char* const LINETEXT1[13] = {
    "Forward line 1", "Forward line 2", "Forward line 3", "Forward line 4",
    "Defense line 1", "Defense line 2", "Defense line 3",
    "Power play 1",   "Power play 2",
    "Penalty kill 1", "Penalty kill 2",
    "Goaltenders",    "Extra attackers",
};

// Per line: label column, label row, number of positions, an unused 0; then the end byte.
// The positions add up to the 40 line slots, in block order.
const uint8_t LINEDATA1[53] = {
    2,  15, 3, 0,  2,  16, 3, 0,  2,  17, 3, 0,  2,  18, 3, 0,
    46, 15, 2, 0,  46, 16, 2, 0,  46, 17, 2, 0,
    2,  20, 5, 0,  2,  21, 5, 0,
    2,  23, 4, 0,  2,  24, 4, 0,
    46, 20, 2, 0,  46, 23, 2, 0,
    0,
};

// Per line cell: screen column and row, slot in the line block, entries back for Up and
// forward for Down (0: no move). Column 0 marks the separators between screen rows.
const uint8_t LINEDATA2[51][5] = {
    {0, 0, 0, 0, 0},       {0, 0, 0, 0, 0},
    {18, 15, 0, 0, 6},     {22, 15, 1, 0, 6},     {26, 15, 2, 0, 6},
    {62, 15, 12, 0, 6},    {66, 15, 13, 0, 6},
    {0, 0, 0, 0, 0},
    {18, 16, 3, 6, 6},     {22, 16, 4, 6, 6},     {26, 16, 5, 6, 6},
    {62, 16, 14, 6, 6},    {66, 16, 15, 6, 6},
    {0, 0, 0, 0, 0},
    {18, 17, 6, 6, 6},     {22, 17, 7, 6, 6},     {26, 17, 8, 6, 6},
    {62, 17, 16, 6, 12},   {66, 17, 17, 6, 12},
    {0, 0, 0, 0, 0},
    {18, 18, 9, 6, 4},     {22, 18, 10, 6, 4},    {26, 18, 11, 6, 4},
    {0, 0, 0, 0, 0},
    {16, 20, 18, 4, 8},    {20, 20, 19, 4, 8},    {24, 20, 20, 4, 8},
    {28, 20, 21, 5, 8},    {32, 20, 22, 6, 8},
    {59, 20, 36, 12, 13},  {63, 20, 37, 12, 13},
    {0, 0, 0, 0, 0},
    {16, 21, 23, 8, 6},    {20, 21, 24, 8, 6},    {24, 21, 25, 8, 6},
    {28, 21, 26, 8, 6},    {32, 21, 27, 8, 5},
    {0, 0, 0, 0, 0},
    {18, 23, 28, 6, 7},    {22, 23, 29, 6, 7},    {26, 23, 30, 6, 7},
    {30, 23, 31, 6, 7},
    {63, 23, 38, 13, 0},   {67, 23, 39, 13, 0},
    {0, 0, 0, 0, 0},
    {18, 24, 32, 7, 0},    {22, 24, 33, 7, 0},    {26, 24, 34, 7, 0},
    {30, 24, 35, 7, 0},
    {0, 0, 0, 0, 0},       {0, 0, 0, 0, 0},
};
