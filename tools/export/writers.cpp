/*
 * Writes the current list as CSV or JSON by appending to the caller's string. Both writers walk
 * PLAYERITABLE, take each cell from columnValue and pass texts through the quoting of their
 * format. They read the shared list and FLAG without setting them, so the list must be built for
 * the same kind, and FLAG set, before the call.
 */
#include "export/writers.h"

#include <cstdio>
#include <cstdlib>

#include "console/cp437.h"
#include "console/visible_text.h"
#include "export/column_values.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinkexport {

namespace {

// A cell as UTF-8 text: texts converted, numbers as decimals.
std::string cellText(const CellValue& v, char mark = '.') {
  return v.isText ? console::cp437ToUtf8(v.text) : decimal(v.number, v.decimals, mark);
}

// The importer tells a team file from a player file by these header texts, so they must change
// together.
const char* keyName(int16_t kind) { return kind == KINDTEAMS ? "team_index" : "key"; }

}  // namespace


const char* VALUESNAME() {
  const bool playoffs = (FLAG & FLAGPLAYOFFS) != 0, changes = (FLAG & FLAGCHANGES) != 0;
  if (changes) return playoffs ? "playoffs changes" : "season changes";
  return playoffs ? "playoffs" : "season";
}

std::string decimal(int number, int decimals, char mark) {
  if (decimals <= 0) return std::to_string(number);
  const long magnitude = std::labs(static_cast<long>(number));
  std::string digits = std::to_string(magnitude);
  // Pads with zeros until one digit stands before the mark: -5 with 1 decimal goes from "5" to
  // "05" to "0.5", then gets its sign back as "-0.5".
  if (digits.size() <= static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  digits.insert(digits.end() - decimals, mark);
  return number < 0 ? "-" + digits : digits;
}

std::string csvField(const std::string& text, char delimiter) {
  // A control byte of a name is shown as its escape, never written raw into the file.
  const std::string utf8 = console::visibleText(text);
  // The closing zero ends the set, since find_first_of reads it as a C string.
  const char special[] = {delimiter, '"', '\r', '\n', '\0'};
  if (utf8.find_first_of(special) == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    // A quote inside a quoted field is doubled.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string jsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
  return out;
}

void writeCsv(int16_t kind, std::string* out, const CsvStyle& style) {
  const int16_t columns = COLUMNROWS(kind);
  const char d = style.delimiter;
  const char mark = style.decimalComma ? ',' : '.';
  const auto extras = extraColumns(kind);
  // The mark counts only as the first bytes of the file, so *out must be empty here.
  if (style.bom) *out += "\xEF\xBB\xBF";
  // The record's key and the added columns come last, so that readers of the earlier
  // columns find them where they always were.
  for (int16_t c = 0; c < columns; ++c) *out += csvField(SORTTABLE[kind].TEXTS[c], d) + d;
  *out += keyName(kind);
  for (int16_t x : extras) *out += d + std::string(extraColumnName(x));
  *out += d + std::string("values\r\n");
  const std::string values = csvField(VALUESNAME(), d);
  for (int16_t i = 0; i < PLAYERLISTLINES; ++i) {
    const LISTENTRY& e = PLAYERITABLE[i];
    // Numbers go through csvField too: with a comma as both delimiter and decimal mark, 16.7 is
    // written as "16,7" in quotes and stays one field.
    for (int16_t c = 0; c < columns; ++c) *out += csvField(cellText(columnValue(kind, c, e), mark), d) + d;
    *out += std::to_string(e.RECORD);
    for (int16_t x : extras) *out += d + csvField(cellText(columnValue(kind, x, e)), d);
    *out += d + values + "\r\n";
  }
}

void writeJson(int16_t kind, std::string* out) {
  const int16_t columns = COLUMNROWS(kind);
  *out += "{\n  \"values\": " + jsonString(VALUESNAME()) + ",\n  \"rows\": [";
  // An empty list closes the array at once, giving "rows": [].
  if (PLAYERLISTLINES <= 0) {
    *out += "]\n}\n";
    return;
  }
  *out += "\n";
  for (int16_t i = 0; i < PLAYERLISTLINES; ++i) {
    const LISTENTRY& e = PLAYERITABLE[i];
    *out += std::string("    {\"") + keyName(kind) + "\": " + std::to_string(e.RECORD);
    for (int16_t c = 0; c < columns; ++c) {
      const CellValue v = columnValue(kind, c, e);
      *out += ", " + jsonString(SORTTABLE[kind].TEXTS[c]) + ": ";
      *out += v.isText ? jsonString(console::cp437ToUtf8(v.text)) : decimal(v.number, v.decimals);
    }
    // Added columns are written from their text alone; a numeric one would need the isText choice
    // made above.
    for (int16_t x : extraColumns(kind))
      *out += ", " + jsonString(extraColumnName(x)) + ": " + jsonString(console::cp437ToUtf8(columnValue(kind, x, e).text));
    *out += i + 1 < PLAYERLISTLINES ? "},\n" : "}\n";
  }
  *out += "  ]\n}\n";
}

}  // namespace rinkexport
