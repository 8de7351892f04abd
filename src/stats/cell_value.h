#pragma once
// The value that a row shows in one column, for the filter and the tools' CSV and JSON:
// read through the same value access and derived statistics as the row renderers (WORDI,
// BYTEI, RATING, COMPUTEDVALUE and the stored derived words), so Changes and play-offs count
// exactly as on the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "stats/lists.h"

struct CellValue {
  bool isText = false;
  std::string text;   // the game's bytes (code page 437), for text columns
  int number = 0;     // for numeric columns: the integer the row prints
  int decimals = 0;   // the number stands for number / 10^decimals (33.4 is 334, 1)
};

// The value of column (an index into the kind's table, every page) for entry, with the
// list settings in FLAG and the kind's COLUMNS as they are.
CellValue COLUMNVALUE(int16_t kind, int16_t column, const LISTENTRY& entry);
// The text of a text column's value into *out (its capacity kept: no allocation once it is
// large enough, for the filter's pass over every row); empty for a number column.
void COLUMNTEXT(int16_t kind, int16_t column, const LISTENTRY& entry, std::string* out);
// The decimals that column of kind prints (0 for texts), whatever the entry.
int COLUMNDECIMALS(int16_t kind, int16_t column);
// Whether column of kind holds a text (team, position, name, hand; the extra name columns).
bool COLUMNISTEXT(int16_t kind, int16_t column);

// The columns the CSV and JSON add after the record's key, so that a spreadsheet can join
// the lists and split the names: negative indexes, which COLUMNVALUE takes as well. Their
// names are no column text of any kind.
constexpr int16_t FIRSTNAMECOLUMN = -2;  // players and goalies: the stored first name
constexpr int16_t LASTNAMECOLUMN = -3;   // and the last name ("name" joins them)
constexpr int16_t TEAMCODECOLUMN = -4;   // teams: the code the player lists' "team" shows
std::vector<int16_t> EXTRACOLUMNS(int16_t kind);
const char* EXTRACOLUMNNAME(int16_t column);
