/*
 * Reads a CSV or JSON list into one table of texts: a byte buffer with the cells end to end, and a
 * row-by-row list of the offset where each cell ends. parseTableFile settles the format and hands
 * the bytes to a TableBuilder, which fills the TableFile. The CSV reader stores cells in table
 * order as it reads; the JSON reader first collects members in file order, and lay() then arranges
 * them by column. The TableFile lookups work from those lists and do not check their row and
 * column, so callers must stay in range. On failure the table is left empty and *error says what
 * was wrong.
 */
#include "import/table_file.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "console/utf8.h"

namespace rinkimport {

namespace {

// The top bit of an end offset, set for a cell its JSON object did not have. The offset keeps the
// lower 31 bits, which is why parseTableFile refuses input of this many bytes or more.
constexpr uint32_t ABSENT = 0x80000000u;

// Returns false so that a reader can store its message and give up in one statement.
bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

}  // namespace

// A cell starts where the one before it ends, even across rows, so the flag is masked off both
// offsets. With two columns and the ends 1, 1 with ABSENT, 2 and 3, cell(1, 0) is index 2 and
// holds the one byte at offset 1. The view points into text_ and is good only while that buffer
// stands; an absent cell gives an empty view.
std::string_view TableFile::cell(size_t row, size_t column) const {
  const size_t at = row * columns.size() + column;
  const uint32_t end = ends_[at] & ~ABSENT;
  const uint32_t start = at == 0 ? 0 : ends_[at - 1] & ~ABSENT;
  return {reinterpret_cast<const char*>(text_.data()) + start, end - start};
}

// Tells a member that is missing from one that is there but empty, which cell() alone cannot. CSV
// cells never carry the flag.
bool TableFile::present(size_t row, size_t column) const {
  return (ends_[row * columns.size() + column] & ABSENT) == 0;
}

// A CSV row is named by its line, "list.csv:2"; a JSON row by its object's place counted from 0,
// "list.json[0]".
std::string TableFile::where(size_t row) const {
  return json_ ? name_ + "[" + std::to_string(lines_[row]) + "]" : name_ + ":" + std::to_string(lines_[row]);
}

// Both readers unescape each cell into the buffer they read, behind the place they read
// (a cell's text is never longer than what it is written as), so the file's bytes are the
// only copy of its text.
class TableBuilder {
 public:
  // The buffer and the name are held by reference and must outlive the builder. Reading starts at
  // begin, behind a byte order mark, but writing starts at 0.
  TableBuilder(std::vector<uint8_t>& b, size_t begin, const std::string& name, TableFile* out, std::string* error)
      : b_(b), r_(begin), name_(name), out_(out), error_(error) {
    out_->name_ = name;
  }

  // The delimiter is the one of ',', ';' and tab that the header line holds most often
  // outside quotes (',' when it holds none: a file of one column).
  char csvDelimiter() const {
    // A line end inside quotes belongs to a column name, so the count goes on past it.
    size_t counts[3] = {0, 0, 0};
    bool quoted = false;
    for (size_t i = r_; i < b_.size() && (quoted || b_[i] != '\n'); ++i) {
      if (b_[i] == '"') quoted = !quoted;
      else if (!quoted) counts[0] += b_[i] == ',', counts[1] += b_[i] == ';', counts[2] += b_[i] == '\t';
    }
    const char delimiters[3] = {',', ';', '\t'};
    // max_element gives the first of equal counts, so a tie goes to ',' before ';' and to ';'
    // before tab.
    return delimiters[std::max_element(counts, counts + 3) - counts];
  }

  // RFC 4180 with the header's delimiter, LF or CRLF line ends; each record remembers the
  // line it starts on.
  bool csv() {
    const char d = csvDelimiter();
    out_->delimiter = d;
    // A comma can be a decimal mark only where it does not separate the fields.
    out_->decimalComma = d != ',';
    // Every cell ends at a delimiter or a line end: a bound that needs one allocation.
    size_t bound = 1, lineEnds = 1;
    // Delimiters and line ends inside quotes are counted too, so the bound can be too high but not
    // too low; the 1 it starts from is for a last line without a line end.
    for (size_t i = r_; i < b_.size(); ++i) bound += b_[i] == static_cast<uint8_t>(d) || b_[i] == '\n', lineEnds += b_[i] == '\n';
    std::vector<uint32_t>& ends = out_->ends_;
    ends.reserve(bound);
    out_->lines_.reserve(lineEnds);
    // The write place in the same buffer. It cannot pass r_, because every byte written was read
    // first.
    size_t w = 0;
    int line = 1;
    bool header = true;
    while (r_ < b_.size()) {
      const int start = line;
      const size_t recordText = w, recordCells = ends.size();
      bool quoted = false, wasQuoted = false;
      size_t fieldStart = w;
      for (;;) {
        // The end of the input closes the last record as a line end would. Inside quotes it is an
        // error, reported at the line the record starts on, since the open quote may have
        // swallowed many lines.
        if (r_ >= b_.size()) {
          if (quoted) return fail(error_, name_ + ":" + std::to_string(start) + ": a quoted field is not closed");
          ends.push_back(static_cast<uint32_t>(w));
          break;
        }
        const uint8_t c = b_[r_++];
        if (quoted) {
          if (c == '"') {
            if (r_ < b_.size() && b_[r_] == '"') {
              b_[w++] = '"';
              ++r_;
            } else {
              quoted = false;
            }
          } else {
            if (c == '\n') ++line;
            b_[w++] = c;
          }
        } else if (c == '"' && w == fieldStart && !wasQuoted) {
          // A quote opens a quoted field only as its first character; in an unquoted 5"x it is
          // ordinary text.
          quoted = wasQuoted = true;
        } else if (c == static_cast<uint8_t>(d)) {
          ends.push_back(static_cast<uint32_t>(w));
          fieldStart = w;
          wasQuoted = false;
        } else if (c == '\r' && r_ < b_.size() && b_[r_] == '\n') {
          continue;  // the LF ends the record
        } else if (c == '\n') {
          ++line;
          ends.push_back(static_cast<uint32_t>(w));
          break;
        } else {
          // wasQuoted stays set after the closing quote until the next delimiter, so "ab"c is
          // refused and not joined to abc.
          if (wasQuoted) return fail(error_, name_ + ":" + std::to_string(line) + ": text after a quoted field");
          b_[w++] = c;
        }
      }
      const size_t fields = ends.size() - recordCells;
      // Blank lines (a spreadsheet's trailing ones) hold no record.
      if (fields == 1 && w == recordText && !wasQuoted) {
        // The cell is taken back so that it does not shift the rows that follow. A line holding
        // just "" was quoted and stays a record of one empty cell.
        ends.pop_back();
        continue;
      }
      if (header) {
        // The names are copied out before w returns to 0, because the first row overwrites their
        // bytes. The ends are cleared as well, so that row 0 begins at index 0, as cell() reckons.
        size_t from = 0;
        for (uint32_t end : ends) {
          out_->columns.emplace_back(reinterpret_cast<const char*>(b_.data()) + from, end - from);
          from = end;
        }
        ends.clear();
        w = 0;
        header = false;
        continue;
      }
      // cell() multiplies the row by the number of columns, so one short or long row would
      // displace all the rows after it.
      if (fields != out_->columns.size())
        return fail(error_, name_ + ":" + std::to_string(start) + ": " + std::to_string(fields) + " fields, the header has " +
                                std::to_string(out_->columns.size()));
      out_->lines_.push_back(static_cast<uint32_t>(start));
    }
    if (header) return fail(error_, name_ + ": no header row");
    b_.resize(w);
    out_->text_ = std::move(b_);
    return true;
  }

  // A JSON array of flat objects whose values are strings, numbers, true, false or null;
  // or an object of "values" (a string) and "rows" (that array).
  bool json() {
    out_->json_ = true;
    skip();
    if (peek() == '{') {
      ++r_;
      skip();
      bool rows = false;
      if (peek() == '}') return failHere("\"rows\" expected");
      for (;;) {
        skip();
        std::string key;
        if (!stringKey(&key)) return false;
        skip();
        if (!expect(':')) return false;
        skip();
        if (key == "values") {
          if (out_->hasValues) return failHere("\"values\" appears twice");
          // The text is read at the write place and copied out, then the place is given back, so
          // it never lies among the cells.
          const size_t start = w_;
          if (peek() != '"') return failHere("\"values\" is not a string");
          if (!string()) return false;
          out_->values.assign(reinterpret_cast<const char*>(b_.data()) + start, w_ - start);
          w_ = start;
          out_->hasValues = true;
        } else if (key == "rows") {
          if (rows) return failHere("\"rows\" appears twice");
          if (!array()) return false;
          rows = true;
        } else {
          return failHere("unknown member \"" + key + "\" (\"values\" and \"rows\" expected)");
        }
        skip();
        if (peek() == ',') {
          ++r_;
          continue;
        }
        if (!expect('}')) return false;
        break;
      }
      if (!rows) return failHere("\"rows\" expected");
    } else if (!array()) {
      return false;
    }
    skip();
    if (r_ != b_.size()) return failHere("text after the " + std::string(out_->hasValues ? "object" : "array"));
    return lay();
  }

 private:
  // One value of one object: its column number and the range of b_ that holds its unescaped text.
  struct Member {
    uint32_t column, start, end;
  };

  // An empty array is accepted as a table without rows. After a comma object() must find a '{', so
  // a trailing comma is an error.
  bool array() {
    if (!expect('[')) return false;
    skip();
    if (peek() == ']') {
      ++r_;
      return true;
    }
    for (;;) {
      // Noted before the object is read, so an object without members still becomes a row, with
      // its cells absent.
      objects_.push_back(static_cast<uint32_t>(members_.size()));
      if (!object()) return false;
      skip();
      if (peek() == ',') {
        ++r_;
        skip();
        continue;
      }
      return expect(']');
    }
  }

  // The members in column order, row by row, into a buffer of their own.
  bool lay() {
    const size_t columns = out_->columns.size();
    // A closing entry, so that the members of object n run from objects_[n] up to objects_[n + 1]
    // for the last object too.
    objects_.push_back(static_cast<uint32_t>(members_.size()));
    size_t total = 0;
    for (const Member& m : members_) total += m.end - m.start;
    std::vector<uint8_t> text;
    text.reserve(total);
    std::vector<uint32_t>& ends = out_->ends_;
    ends.reserve((objects_.size() - 1) * columns);
    std::vector<int64_t> slot(columns);
    for (size_t n = 0; n + 1 < objects_.size(); ++n) {
      // Slots hold the member for each column, or -1. For [{"a":"x"},{"b":"y","a":"z"}] the
      // columns are a and b, the text becomes "xzy" and the ends 1, 1 with ABSENT, 2 and 3.
      std::fill(slot.begin(), slot.end(), -1);
      for (uint32_t m = objects_[n]; m < objects_[n + 1]; ++m) {
        if (slot[members_[m].column] >= 0)
          return fail(error_, name_ + "[" + std::to_string(n) + "]: \"" + out_->columns[members_[m].column] + "\" appears twice");
        slot[members_[m].column] = m;
      }
      for (size_t c = 0; c < columns; ++c) {
        if (slot[c] < 0) {
          // The current offset is stored under the flag because the next cell takes its start from
          // it.
          ends.push_back(static_cast<uint32_t>(text.size()) | ABSENT);
          continue;
        }
        const Member& m = members_[static_cast<size_t>(slot[c])];
        text.insert(text.end(), b_.begin() + m.start, b_.begin() + m.end);
        ends.push_back(static_cast<uint32_t>(text.size()));
      }
      out_->lines_.push_back(static_cast<uint32_t>(n));
    }
    // Swapping with an empty vector gives the input's memory back, which clear() would keep.
    std::vector<uint8_t>().swap(b_);
    out_->text_ = std::move(text);
    return true;
  }

  // Gives NUL at the end of the input. That matches no character the callers look for, so they
  // need no end check of their own.
  char peek() const { return r_ < b_.size() ? static_cast<char>(b_[r_]) : '\0'; }
  void skip() {
    for (; r_ < b_.size() && (b_[r_] == ' ' || b_[r_] == '\t' || b_[r_] == '\n' || b_[r_] == '\r'); ++r_) line_ += b_[r_] == '\n';
  }
  bool failHere(const std::string& what) {
    return fail(error_, name_ + ":" + std::to_string(line_) + ": not JSON as the export writes it: " + what);
  }
  bool expect(char c) {
    if (peek() != c) return failHere(std::string("'") + c + "' expected");
    ++r_;
    return true;
  }

  // A member's name, read in place and then let go of.
  bool stringKey(std::string* key) {
    const size_t start = w_;
    if (!string()) return false;
    key->assign(reinterpret_cast<const char*>(b_.data()) + start, w_ - start);
    w_ = start;
    return true;
  }

  bool object() {
    if (!expect('{')) return false;
    skip();
    if (peek() == '}') {
      ++r_;
      return true;
    }
    for (;;) {
      skip();
      std::string key;
      if (!stringKey(&key)) return false;
      skip();
      if (!expect(':')) return false;
      skip();
      const size_t start = w_;
      if (!scalar()) return false;
      // A name seen before keeps its column and a new one takes the next number, so columns stand
      // in order of first appearance over all the objects.
      const auto [at, fresh] = index_.emplace(key, out_->columns.size());
      if (fresh) out_->columns.push_back(key);
      members_.push_back({static_cast<uint32_t>(at->second), static_cast<uint32_t>(start), static_cast<uint32_t>(w_)});
      skip();
      if (peek() == ',') {
        ++r_;
        continue;
      }
      return expect('}');
    }
  }

  bool scalar() {
    if (peek() == '"') return string();
    // Words and numbers are kept as they are written, so a number loses no digits here. A null is
    // a present cell with the text "null".
    for (const std::string word : {"true", "false", "null"})
      if (b_.size() - r_ >= word.size() && std::equal(word.begin(), word.end(), b_.begin() + r_)) {
        for (char c : word) b_[w_++] = static_cast<uint8_t>(c), ++r_;
        return true;
      }
    const size_t start = r_;
    while (r_ < b_.size() && std::string_view("+-0123456789.eE").find(static_cast<char>(b_[r_])) != std::string_view::npos)
      b_[w_++] = b_[r_++];
    if (r_ == start) return failHere("a value expected");
    return true;
  }

  bool hex4(unsigned* out) {
    if (r_ + 4 > b_.size()) return failHere("a short \\u escape");
    char digits[5] = {static_cast<char>(b_[r_]), static_cast<char>(b_[r_ + 1]), static_cast<char>(b_[r_ + 2]),
                      static_cast<char>(b_[r_ + 3]), '\0'};
    char* end = nullptr;
    *out = static_cast<unsigned>(std::strtoul(digits, &end, 16));
    if (*end != '\0' || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ') return failHere("a bad \\u escape");
    r_ += 4;
    return true;
  }

  void put(char c) { b_[w_++] = static_cast<uint8_t>(c); }

  // Appends the unescaped text at w_ and leaves r_ behind the closing quote; callers note w_
  // beforehand to know where the text starts. Line ends inside the string are kept and counted, so
  // later messages name the right line.
  bool string() {
    if (!expect('"')) return false;
    for (;;) {
      if (r_ >= b_.size()) return failHere("a string is not closed");
      const uint8_t c = b_[r_++];
      if (c == '"') return true;
      if (c != '\\') {
        line_ += c == '\n';
        b_[w_++] = c;
        continue;
      }
      const char e = peek();
      ++r_;
      switch (e) {
        case '"': put('"'); break;
        case '\\': put('\\'); break;
        case '/': put('/'); break;
        case 'b': put('\b'); break;
        case 'f': put('\f'); break;
        case 'n': put('\n'); break;
        case 'r': put('\r'); break;
        case 't': put('\t'); break;
        case 'u': {
          unsigned c1 = 0;
          if (!hex4(&c1)) return false;
          if (c1 >= 0xD800 && c1 < 0xDC00 && r_ + 1 < b_.size() && b_[r_] == '\\' && b_[r_ + 1] == 'u') {
            r_ += 2;
            unsigned c2 = 0;
            if (!hex4(&c2)) return false;
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          }
          // At most four bytes from the six or twelve just read.
          std::string utf8;
          console::appendUtf8(&utf8, static_cast<char32_t>(c1));
          for (char u : utf8) put(u);
          break;
        }
        default:
          return failHere("a bad escape");
      }
    }
  }

  std::vector<uint8_t>& b_;
  size_t r_;
  // The JSON reader's write place; csv() keeps its own in a local.
  size_t w_ = 0;
  int line_ = 1;
  const std::string& name_;
  TableFile* out_;
  std::string* error_;
  std::map<std::string, size_t> index_;
  std::vector<Member> members_;
  std::vector<uint32_t> objects_;  // per object: its first member
};

bool parseTableFile(std::vector<uint8_t>&& input, const std::string& name, FileFormat format,
                    TableFile* out, std::string* error) {
  std::vector<uint8_t> bytes = std::move(input);
  *out = TableFile{};
  if (bytes.size() >= ABSENT) return fail(error, name + ": too large");
  // A spreadsheet may put a byte order mark in front.
  const size_t begin = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  if (format == FileFormat::Guess) {
    // JSON needs '[' or '{' as the first byte that is not blank. An empty file therefore goes to
    // the CSV reader, which reports the missing header row.
    size_t first = begin;
    while (first < bytes.size() && (bytes[first] == ' ' || bytes[first] == '\t' || bytes[first] == '\r' || bytes[first] == '\n'))
      ++first;
    format = first < bytes.size() && (bytes[first] == '[' || bytes[first] == '{') ? FileFormat::Json : FileFormat::Csv;
  }
  TableBuilder builder(bytes, begin, name, out, error);
  const bool ok = format == FileFormat::Json ? builder.json() : builder.csv();
  // A reader that stops midway has already stored the name and perhaps columns and rows; clearing
  // them keeps a caller from using half a table.
  if (!ok) *out = TableFile{};
  return ok;
}

// Copies the text, because the readers overwrite the buffer they read.
bool parseTableFile(const std::string& bytes, const std::string& name, FileFormat format,
                    TableFile* out, std::string* error) {
  return parseTableFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), name, format, out, error);
}

}  // namespace rinkimport
