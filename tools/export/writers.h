#pragma once
// The output formats of the shown list (PLAYERITABLE with the list settings as set) besides
// the text, which is the editor's own list output (LISTTEXT).
#include <cstdint>
#include <string>

namespace rinkexport {

// RFC 4180: a header row of column texts, one record per entry, CRLF line ends; the last
// column is the entry's "key" (players, goalies) or "team_index" (teams).
void writeCsv(int16_t kind, std::string* out);
// An array of objects keyed by the column texts, plus "key" or "team_index".
void writeJson(int16_t kind, std::string* out);

// Helpers, exposed for their own sake: code page 437 bytes to UTF-8 (control bytes kept); a
// number scaled by 10^decimals as a decimal ("33.4", "0.334", "-0.5"); a CSV field, its
// control characters as visible escapes ("\x1b", console/visible_text.h); a JSON string.
std::string toUtf8(const std::string& cp437);
std::string decimal(int number, int decimals);
std::string csvField(const std::string& utf8);
std::string jsonString(const std::string& utf8);

}  // namespace rinkexport
