#pragma once
// The record editor's rules for storing a value, apart from its prompts, so that every
// other way of changing a record (the import tool) stores exactly what the editor would.
#include <cstdint>
#include <string>

#include "stats/columns.h"

// The record that holds a column's value for list entry `record` (a key.db offset in the
// player lists, a team index in the team list), or null for a source without a record.
uint8_t* COLUMNRECORD(int16_t source, uint16_t record);

// The file name ("att.db", ...) when the column's value of this record lies outside the
// loaded file, where a change would never be saved; null when it lies inside.
const char* VALUEOUTSIDEFILE(const SORTCOLUMN& d, const uint8_t* record);

// Not editable: computed columns and the team of the player lists.
inline bool ISEDITABLE(const SORTCOLUMN& d) { return d.MINIMUM != 0 || d.MAXIMUM != 0; }
// A player rating column: byte r is shown and entered as 5 x r + 25.
inline bool ISRATINGCOLUMN(const SORTCOLUMN& d) {
  return d.MINIMUM == RATINGMINIMUM && d.MAXIMUM == RATINGMAXIMUM;
}
// The letter columns: the position, and the hand byte ("shoots", "glove hand").
bool ISPOSITIONCOLUMN(const SORTCOLUMN& d);
bool ISHANDCOLUMN(const SORTCOLUMN& d);
// The text columns: the team's long and short name, or the player's first and last name.
bool ISTEAMNAMECOLUMN(const SORTCOLUMN& d);
bool ISPLAYERNAMECOLUMN(const SORTCOLUMN& d);

// The limits a number is entered within: the column's, held to what the stored field can
// hold (a byte 0 to 255, a rating 25 to 1300, a word -32768 to 32767), so an entered
// value is never stored cut to its low bits. The editor and the import share it.
void EDITLIMITS(const SORTCOLUMN& d, int32_t* minimum, int32_t* maximum);
// The number the editor offers for a stored field (a rating as 5 x r + 25).
int32_t EDITVALUE(const SORTCOLUMN& d, const uint8_t* field);
// Stores an entered number (within EDITLIMITS): a rating as (n - 25) / 5.
void STOREVALUE(const SORTCOLUMN& d, uint8_t* field, int32_t value);

// The position letter an answer stores: upper-cased; 0 when it is no position letter.
char POSITIONLETTER(char answer);
// Why the position may not change from old to letter (a goalie's records have another
// layout than a skater's), or null when it may.
const char* POSITIONREFUSAL(uint8_t old, char letter);
// The hand byte an answer stores: R 0, L 1 (any case); -1 for any other answer.
int HANDBYTE(char answer);

// Stores text (code page 437 bytes) in a NUL-padded field of width bytes, cut to maximum
// characters. Returns whether the field's bytes changed.
bool STORETEXT(uint8_t* field, int width, int maximum, const std::string& text);

// The text fields of the two name columns, in the order the editor asks for them.
struct TEXTFIELD {
  const char* PROMPT;
  int OFFSET;
  int WIDTH;
  int MAXIMUM;  // characters, one less than the width: the NUL always fits
};
extern const TEXTFIELD TEAMNAMEFIELDS[2];    // constant: a team's city and name fields
extern const TEXTFIELD PLAYERNAMEFIELDS[2];  // constant: a player's first and last name fields
