#pragma once
// Reading the export's CSV and JSON files back: a header of column names and rows of
// cells, each row with the place it came from (a CSV line, a JSON array index). The cells
// are kept packed, one buffer of their texts and one end offset each, so that a large file
// costs little more than its own size.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rinkimport {

class TableFile {
 public:
  std::vector<std::string> columns;
  char delimiter = ',';       // CSV: the one the header line uses (',', ';' or tab)
  bool decimalComma = false;  // numbers may be written "16,7" (a ';' or tab CSV)
  bool hasValues = false;     // JSON: the top-level "values" field was given
  std::string values;         // and what it says

  size_t rows() const { return lines_.size(); }
  // A cell's text (UTF-8 as in the file: a string's contents, a number's digits); empty
  // when the row lacks it.
  std::string_view cell(size_t row, size_t column) const;
  // False for a JSON object that lacks the column.
  bool present(size_t row, size_t column) const;
  // "f.csv:12" or "f.json[3]", for messages.
  std::string where(size_t row) const;

 private:
  friend class TableBuilder;
  std::string name_;
  bool json_ = false;
  std::vector<uint8_t> text_;   // every cell's text, one after another
  std::vector<uint32_t> ends_;  // per cell: where its text ends; ABSENT marks a missing one
  std::vector<uint32_t> lines_; // per row: its CSV line, or its JSON index
};

enum class FileFormat { Guess, Csv, Json };

// Parses bytes (named name in messages) as CSV or JSON; Guess takes JSON when the first
// character that is not blank is '[' or '{'. The bytes are taken over and reused for the
// cells. False with a one-line message in *error.
bool parseTableFile(std::vector<uint8_t>&& bytes, const std::string& name, FileFormat format,
                    TableFile* out, std::string* error);
bool parseTableFile(const std::string& bytes, const std::string& name, FileFormat format,
                    TableFile* out, std::string* error);

}  // namespace rinkimport
