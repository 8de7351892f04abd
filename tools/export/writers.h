#pragma once
// The output formats of the shown list (PLAYERITABLE with the list settings as set) besides
// the text, which is the editor's own list output (LISTTEXT).
#include <cstdint>
#include <string>

namespace rinkexport {

// How a CSV is laid out for the spreadsheet that opens it: Excel reads the separator and
// the decimal mark of the system's locale (';' and ',' in much of Europe), and takes a file
// with a UTF-8 byte order mark as UTF-8.
struct CsvStyle {
  char delimiter = ',';       // ',', ';' or '\t'
  bool decimalComma = false;  // "16,7" for 16.7
  bool bom = false;           // the bytes EF BB BF first
};

// RFC 4180 with the style's delimiter: a header row of column texts, one record per entry,
// CRLF line ends. After the list's columns come the record's "key" (players, goalies) or
// "team_index" (teams), the added columns (extraColumns) and "values", what the file holds
// (VALUESNAME), in every row.
void writeCsv(int16_t kind, std::string* out, const CsvStyle& style = {});
// An object: "values" (VALUESNAME) and "rows", an array of objects keyed by the column
// texts, "key" or "team_index" and the added columns.
void writeJson(int16_t kind, std::string* out);

// What the list settings in FLAG make the values: "season", "playoffs", "season changes"
// or "playoffs changes" (the last two differences against the snapshot, not values).
const char* VALUESNAME();

// Helpers, exposed for their own sake (code page 437 to UTF-8 is console::cp437ToUtf8): a
// number scaled by 10^decimals as a decimal ("33.4", "0.334", "-0.5"; mark ',' gives "33,4"); a CSV field
// (quoted when it holds the delimiter, a quote or a line end; its control characters as
// visible escapes, "\x1b", console/visible_text.h); a JSON string.
std::string decimal(int number, int decimals, char mark = '.');
std::string csvField(const std::string& utf8, char delimiter = ',');
std::string jsonString(const std::string& utf8);

}  // namespace rinkexport
