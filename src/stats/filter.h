#pragma once
// The list filter: conditions on the columns of a list, one filter for the program, applied
// by MAKEPLAYERLIST to every list kind whose columns it names, on the values the rows show
// (Changes and play-offs included, as columnValue gives them).
//
// The language as built:
//
//   filter     := or-expr | (blanks only: no filter)
//   or-expr    := and-expr { "or" and-expr }
//   and-expr   := not-expr { "and" not-expr }          ("and" binds tighter than "or")
//   not-expr   := "not" not-expr | "(" or-expr ")" | condition
//   condition  := column op values
//   column     := word | quoted                         (any case)
//   op         := "=" | "!=" | "<" | "<=" | ">" | ">=" | "~"
//   values     := value { "," value }                  (a list: any of them; needs = or !=)
//   value      := word | quoted
//   word       := characters up to a blank, "(", ")", ",", a quote or (in a column) an
//                 operator character "=!<>~"
//   quoted     := '...' | "..."                         (no escapes; the other quote is plain)
//   and, or, not: keywords in any case, between conditions.
//
// A column is named by its export name (the CSV header: "games played", "plus/minus",
// "first_name"), by "name" or "team", or by its header abbreviation (GP, +/-, SPD) where
// only one column of the list carries it; "T" is the team in the player lists and the ties
// in the teams list; another abbreviation two columns share is an error naming both.
// Text columns (team, position, name, shoots, ...) take = and != (whole text, any case,
// trailing blanks ignored) and ~ (contains, any case, code page 437 accents too). Number columns take = != < <= > >=
// with a number as the export prints it: an optional minus sign, digits, and a point with
// at most as many decimals as the column prints (PCT>=10.5 for a shooting percentage,
// PCT>=0.905 for a save percentage, GAA<2.5); the comparison is exact, on the scaled
// integer. Ratings compare as shown (5 x r + 25).
#include <cstdint>
#include <string>

#include "stats/lists.h"

// Sets the filter from text; "" (or blanks) clears it. On an error returns false, keeps the
// filter that was set, and writes "unknown column 'GPP' at 1" / "expected a number after
// '>=' at 5" style messages (position counted from 1, in characters of the text, which is
// code page 437 as the names are) to *error.
// A filter is refused when it applies to no list kind at all.
bool SETLISTFILTER(const std::string& text, std::string* error);
// The same for a filter given in UTF-8 (the tools' command lines): the text is taken to the
// game's code page 437, which the names and the filter compare in, and *error is UTF-8. A
// character the code page lacks is an error at its place.
bool SETLISTFILTERUTF8(const std::string& utf8, std::string* error);
const std::string& LISTFILTERTEXT();  // the text as set, code page 437 ("" when none)
bool LISTFILTERON();                  // a filter is set
// "" when the filter applies to this kind, else why not (a condition names a column the
// kind lacks: "no column 'SPD' in the teams list"); the filter is then not applied to it.
std::string LISTFILTERERROR(int16_t kind);
// Whether entry passes (true when no filter, or the filter does not apply to the kind),
// with the values the rows show under the current FLAG (Changes, play-offs).
bool LISTFILTERPASSES(int16_t kind, const LISTENTRY& entry);
// The same over entries[0, count): keeps those that pass, in their order, at the front, and
// returns how many; the filter is made ready once for the whole pass.
int LISTFILTERKEEP(int16_t kind, LISTENTRY* entries, int count);
// The title line that the list's text output (W, rinktool-export's text) starts with while
// a filter is on and applies to kind, without its line end; "" otherwise.
std::string LISTFILTERTITLE(int16_t kind);
