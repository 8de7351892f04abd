#pragma once
// Reading the export's CSV and JSON files back: a header of column names and rows of
// cells, each row with the place it came from (a CSV line, a JSON array index).
#include <string>
#include <vector>

namespace rinkimport {

struct Cell {
  std::string text;     // UTF-8 as in the file: a string's contents, a number's digits
  bool present = true;  // false for a JSON object that lacks the column
};

struct Row {
  std::string where;        // "f.csv:12" or "f.json[3]", for messages
  std::vector<Cell> cells;  // one per column of the header
};

struct TableFile {
  std::vector<std::string> columns;
  std::vector<Row> rows;
};

enum class FileFormat { Guess, Csv, Json };

// Parses bytes (named name in messages) as CSV or JSON; Guess takes JSON when the first
// character that is not blank is '['. False with a one-line message in *error.
bool parseTableFile(const std::string& bytes, const std::string& name, FileFormat format,
                    TableFile* out, std::string* error);

}  // namespace rinkimport
