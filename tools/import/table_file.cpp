#include "import/table_file.h"

#include <cstdlib>
#include <map>

#include "console/utf8.h"

namespace rinkimport {

namespace {

bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// RFC 4180, with LF or CRLF line ends; each record remembers the line it starts on.
bool parseCsv(const std::string& s, const std::string& name, TableFile* out, std::string* error) {
  std::vector<std::pair<int, std::vector<std::string>>> records;
  size_t i = 0;
  int line = 1;
  while (i < s.size()) {
    const int start = line;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false, wasQuoted = false;
    for (;;) {
      if (i >= s.size()) {
        if (quoted) return fail(error, name + ":" + std::to_string(start) + ": a quoted field is not closed");
        fields.push_back(field);
        break;
      }
      const char c = s[i++];
      if (quoted) {
        if (c == '"') {
          if (i < s.size() && s[i] == '"') {
            field.push_back('"');
            ++i;
          } else {
            quoted = false;
          }
        } else {
          if (c == '\n') ++line;
          field.push_back(c);
        }
      } else if (c == '"' && field.empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else if (c == ',') {
        fields.push_back(field);
        field.clear();
        wasQuoted = false;
      } else if (c == '\r' && i < s.size() && s[i] == '\n') {
        continue;  // the LF ends the record
      } else if (c == '\n') {
        ++line;
        fields.push_back(field);
        break;
      } else {
        if (wasQuoted) return fail(error, name + ":" + std::to_string(line) + ": text after a quoted field");
        field.push_back(c);
      }
    }
    // Blank lines (a spreadsheet's trailing ones) hold no record.
    if (fields.size() == 1 && fields[0].empty()) continue;
    records.push_back({start, fields});
  }
  if (records.empty()) return fail(error, name + ": no header row");
  out->columns = records[0].second;
  for (size_t r = 1; r < records.size(); ++r) {
    const auto& [at, fields] = records[r];
    if (fields.size() != out->columns.size())
      return fail(error, name + ":" + std::to_string(at) + ": " + std::to_string(fields.size()) +
                             " fields, the header has " + std::to_string(out->columns.size()));
    Row row;
    row.where = name + ":" + std::to_string(at);
    for (const std::string& f : fields) row.cells.push_back({f, true});
    out->rows.push_back(std::move(row));
  }
  return true;
}

// A JSON array of flat objects whose values are strings, numbers, true, false or null.
class JsonReader {
 public:
  JsonReader(const std::string& s, const std::string& name) : s_(s), name_(name) {}

  bool read(TableFile* out, std::string* error) {
    error_ = error;
    skip();
    if (!expect('[')) return false;
    skip();
    std::map<std::string, size_t> index;
    std::vector<std::vector<std::pair<std::string, std::string>>> objects;
    if (peek() == ']') {
      ++i_;
    } else {
      for (;;) {
        std::vector<std::pair<std::string, std::string>> members;
        if (!object(&members)) return false;
        objects.push_back(std::move(members));
        skip();
        if (peek() == ',') {
          ++i_;
          skip();
          continue;
        }
        if (!expect(']')) return false;
        break;
      }
    }
    skip();
    if (i_ != s_.size()) return failHere("text after the array");
    for (const auto& members : objects)
      for (const auto& [key, value] : members)
        if (index.emplace(key, out->columns.size()).second) out->columns.push_back(key);
    for (size_t n = 0; n < objects.size(); ++n) {
      Row row;
      row.where = name_ + "[" + std::to_string(n) + "]";
      row.cells.assign(out->columns.size(), Cell{"", false});
      for (const auto& [key, value] : objects[n]) {
        Cell& cell = row.cells[index[key]];
        if (cell.present) return fail(error, row.where + ": \"" + key + "\" appears twice");
        cell = {value, true};
      }
      out->rows.push_back(std::move(row));
    }
    return true;
  }

 private:
  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool failHere(const std::string& what) {
    int line = 1;
    for (size_t k = 0; k < i_ && k < s_.size(); ++k) line += s_[k] == '\n';
    return fail(error_, name_ + ":" + std::to_string(line) + ": not JSON as the export writes it: " + what);
  }
  bool expect(char c) {
    if (peek() != c) return failHere(std::string("'") + c + "' expected");
    ++i_;
    return true;
  }

  bool object(std::vector<std::pair<std::string, std::string>>* members) {
    if (!expect('{')) return false;
    skip();
    if (peek() == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      skip();
      std::string key, value;
      if (!string(&key)) return false;
      skip();
      if (!expect(':')) return false;
      skip();
      if (!scalar(&value)) return false;
      members->push_back({key, value});
      skip();
      if (peek() == ',') {
        ++i_;
        continue;
      }
      return expect('}');
    }
  }

  bool scalar(std::string* value) {
    const char c = peek();
    if (c == '"') return string(value);
    for (const char* word : {"true", "false", "null"})
      if (s_.compare(i_, std::string(word).size(), word) == 0) {
        *value = word;
        i_ += std::string(word).size();
        return true;
      }
    const size_t start = i_;
    while (i_ < s_.size() && std::string("+-0123456789.eE").find(s_[i_]) != std::string::npos) ++i_;
    if (i_ == start) return failHere("a value expected");
    *value = s_.substr(start, i_ - start);
    return true;
  }

  bool hex4(unsigned* out) {
    if (i_ + 4 > s_.size()) return failHere("a short \\u escape");
    char* end = nullptr;
    const std::string digits = s_.substr(i_, 4);
    *out = static_cast<unsigned>(std::strtoul(digits.c_str(), &end, 16));
    if (*end != '\0') return failHere("a bad \\u escape");
    i_ += 4;
    return true;
  }

  bool string(std::string* out) {
    if (!expect('"')) return false;
    for (;;) {
      if (i_ >= s_.size()) return failHere("a string is not closed");
      const char c = s_[i_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      const char e = peek();
      ++i_;
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          unsigned c1 = 0;
          if (!hex4(&c1)) return false;
          if (c1 >= 0xD800 && c1 < 0xDC00 && s_.compare(i_, 2, "\\u") == 0) {
            i_ += 2;
            unsigned c2 = 0;
            if (!hex4(&c2)) return false;
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          }
          console::appendUtf8(out, static_cast<char32_t>(c1));
          break;
        }
        default:
          return failHere("a bad escape");
      }
    }
  }

  const std::string& s_;
  const std::string& name_;
  std::string* error_ = nullptr;
  size_t i_ = 0;
};

}  // namespace

bool parseTableFile(const std::string& input, const std::string& name, FileFormat format,
                    TableFile* out, std::string* error) {
  // A spreadsheet may put a byte order mark in front.
  const std::string bytes = input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? input.substr(3) : input;
  if (format == FileFormat::Guess) {
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    format = first != std::string::npos && bytes[first] == '[' ? FileFormat::Json : FileFormat::Csv;
  }
  *out = TableFile{};
  if (format == FileFormat::Json) return JsonReader(bytes, name).read(out, error);
  return parseCsv(bytes, name, out, error);
}

}  // namespace rinkimport
