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

// How a number column's value is read, resolved from its descriptor under the current FLAG
// (the play-off block) and the kind's COLUMNS. COLUMNVALUE resolves one for each value; a
// pass over many rows (the filter's) resolves it once and reads every row with it, so the
// two can never give different values. Changes is decided per read, as WORDI does. The
// tables are read where they are at the time of the read.
struct NUMBERREADER {
  enum How : uint8_t {
    ZERO,            // no number (a text column, or a source without one)
    KEYBYTE,         // key record byte
    RATING,          // 5 x attribute byte + 25
    SEASONWORD,      // season word, Changes against the snapshot
    SHOOTINGPCT,     // goals / shots of the season block shown
    SKATERPOINTS,    // goals + assists of the season block shown
    TEAMPOINTS,      // 2 x wins + ties of the team block shown
    TEAMCOMPUTED,    // a computed team statistic of the block shown
    TEAMWORD,        // team word, Changes where the column is differenced
    TEAMBYTE,        // team byte, the same
  };
  How how = ZERO;
  bool differenced = false;  // TEAMWORD, TEAMBYTE: the column shows its change
  int16_t offset = 0;        // of the field, or the computed statistic's number
  int16_t block = 0;         // the play-off block's offset, or 0
  int decimals = 0;          // the value stands for number / 10^decimals
};
NUMBERREADER NUMBERREADERFOR(int16_t kind, int16_t column);
int READNUMBER(const NUMBERREADER& reader, const LISTENTRY& entry);

// How a text column's value is read, resolved as a NUMBERREADER is; COLUMNTEXT reads with it.
struct TEXTREADER {
  enum How : uint8_t {
    NONE,        // no text (a number column)
    FIRSTNAME,   // the stored first name
    LASTNAME,    // the stored last name
    NAME,        // "First Last", as PLAYERNAME joins them
    PLAYERTEAM,  // the code of the player's team
    TEAMCODE,    // the code of the team (the teams list)
    TEAMNAME,    // the team's long name, cut as the import stores it
    POSITION,    // the position letter
    HAND,        // attribute byte 0 as a letter
  };
  How how = NONE;
};
TEXTREADER TEXTREADERFOR(int16_t kind, int16_t column);
// The longest text READTEXT writes ("First Last" is the longest).
constexpr size_t COLUMNTEXTCAPACITY = 40;
// The text into out (at least COLUMNTEXTCAPACITY bytes, not terminated), returning its
// length: no allocation, for the filter's pass over every row.
size_t READTEXT(const TEXTREADER& reader, const LISTENTRY& entry, char* out);
// Whether the text READTEXT writes for entry may hold byte c in either ASCII case: false
// only when no byte it would be made of is c (its stored fields are scanned whole, past a
// NUL too, without the copy), so that a search for a text holding c may skip the read. A
// blank or NUL is always taken as possible, and so is a byte of the upper half (an accented
// small letter may stand as its capital there).
bool TEXTMAYHOLD(const TEXTREADER& reader, const LISTENTRY& entry, uint8_t c);
// The text of a text column's value into *out (its capacity kept); empty for a number column.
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
