#include "import/apply.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>

#include "console/cp437.h"
#include "browser/edit_rules.h"
#include "console/visible_text.h"
#include "db/consistency.h"
#include "db/field_text.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "export/column_values.h"
#include "export/writers.h"
#include "import/cell_text.h"
#include "stats/columns.h"
#include "stats/lists.h"

namespace rinkimport {

namespace {

using rinkexport::CellValue;

std::string shown(const CellValue& v) {
  return v.isText ? console::cp437ToUtf8(v.text) : rinkexport::decimal(v.number, v.decimals);
}

// A number as the file writes it: a decimal comma read as the point.
std::string numberText(std::string_view text, bool decimalComma) {
  std::string s(text);
  if (decimalComma) std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// Whether the file's text stands for the value the list shows. A stored name with control
// bytes is exported with them as escapes ("\x1b") and is the same when it comes back so.
bool sameValue(const CellValue& v, const std::string& text, bool decimalComma) {
  if (v.isText) {
    const std::string stored = console::cp437ToUtf8(v.text);
    return text == stored || text == console::visibleText(stored);
  }
  int32_t n = 0;
  return parseScaled(numberText(text, decimalComma), v.decimals, &n) && n == v.number;
}

int16_t columnByText(int16_t kind, const std::string& text) {
  for (int16_t c = 0; c < COLUMNROWS(kind); ++c)
    if (text == SORTTABLE[kind].TEXTS[c]) return c;
  for (int16_t x : rinkexport::extraColumns(kind))
    if (text == rinkexport::extraColumnName(x)) return x;
  return -1;
}

bool isExtra(int16_t column) { return column < -1; }

// The added name columns store a field of their own; the team's code can't be edited.
bool editable(int16_t kind, int16_t column) {
  if (column == rinkexport::FIRSTNAMECOLUMN || column == rinkexport::LASTNAMECOLUMN) return true;
  if (isExtra(column)) return false;
  return ISEDITABLE(SORTTABLE[kind].COLUMNS[column]);
}

// One cell to compare: its column in the record's kind and the values around the changes.
struct Compared {
  size_t cell;
  int16_t column;
  CellValue before;
  bool stored = false;
};

struct Record {
  size_t row;
  uint16_t key;
  int16_t kind;
  std::string label;
  std::vector<Compared> cells;
};

// Errors kept in full; past them only counted, so that a huge file of bad rows costs
// little memory and its report stays readable.
constexpr size_t ERRORSLISTED = 100;

class Importer {
 public:
  Importer(const TableFile& file, const std::string& name, bool ignoreComputed)
      : file_(file), name_(name), ignoreComputed_(ignoreComputed) {}

  ImportReport run() {
    if (findKeyColumn() && checkColumns()) {
      for (size_t row = 0; row < file_.rows(); ++row) readRow(row);
      for (Record& r : records_) applyRecord(r);
      FIXI();
      for (const Record& r : records_) reportRecord(r);
    }
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (errors_.size() > ERRORSLISTED) errors_.resize(ERRORSLISTED);
    if (errorCount_ > errors_.size() && !errors_.empty())
      errors_.push_back({0, "and " + std::to_string(errorCount_ - errors_.size()) + " more errors"});
    for (auto& e : errors_) report_.errors.push_back(std::move(e.second));
    report_.errorCount = errorCount_;
    return report_;
  }

 private:
  // Errors are listed in the order of the file: those of the header first, then by row.
  // Only the rows' own errors (a bad or repeated key) grow with the file, the others with
  // the league; those come in row order, so past the ones that can be listed they are only
  // counted, and a huge file of bad rows costs little memory.
  void error(const std::string& where, const std::string& what, size_t row = SIZE_MAX, bool rowOwn = false) {
    ++errorCount_;
    if (rowOwn && rowErrors_++ >= ERRORSLISTED) return;
    errors_.push_back({row == SIZE_MAX ? 0 : row + 1, where + ": " + what});
  }

  std::string text(size_t row, size_t cell) const { return std::string(file_.cell(row, cell)); }

  bool findKeyColumn() {
    int players = -1, teams = -1;
    for (size_t i = 0; i < file_.columns.size(); ++i) {
      if (file_.columns[i] == "key") players = static_cast<int>(i);
      if (file_.columns[i] == "team_index") teams = static_cast<int>(i);
      if (file_.columns[i] == "values") valuesColumn_ = i;
    }
    if ((players < 0) == (teams < 0)) {
      error(name_, players < 0 ? "no 'key' or 'team_index' column to match the records by"
                               : "both a 'key' and a 'team_index' column");
      return false;
    }
    report_.teams = teams >= 0;
    keyColumn_ = static_cast<size_t>(report_.teams ? teams : players);
    return true;
  }

  // Every column must be one of the list's (either player list for a file with keys).
  bool checkColumns() {
    std::map<std::string, int> seen;
    for (size_t i = 0; i < file_.columns.size(); ++i) {
      if (i == keyColumn_ || i == valuesColumn_) continue;
      const std::string& text = file_.columns[i];
      if (seen[text]++) error(name_, "column '" + text + "' appears twice");
      const bool known = report_.teams ? columnByText(KINDTEAMS, text) != -1
                                       : columnByText(KINDPLAYERS, text) != -1 || columnByText(KINDGOALIES, text) != -1;
      if (!known) error(name_, std::string("unknown column '") + text + "' for the " + (report_.teams ? "teams" : "players and goalies"));
    }
    return errors_.empty();
  }

  // The record a key names, or false with the reason.
  bool recordOf(const std::string& text, uint16_t* key, std::string* why) {
    int32_t n = 0;
    if (!parseInteger(text, &n) || n < 0) {
      *why = "'" + text + "' is not a record number";
      return false;
    }
    if (report_.teams) {
      if (n >= MAXTEAMS) {
        // An empty or cut teams.db holds no team: no range to name.
        *why = "the league has no team " + std::to_string(n) +
               (MAXTEAMS > 0 ? " (it has 0 to " + std::to_string(MAXTEAMS - 1) + ")" : " (teams.db holds no team)");
        return false;
      }
    } else if (n % KEYRECORDSIZE != 0 || n + KEYRECORDSIZE > TABLELENGTH(KEYTABLE)) {
      *why = "key.db holds no player at " + std::to_string(n);
      return false;
    }
    *key = static_cast<uint16_t>(n);
    return true;
  }

  void readRow(size_t row) {
    const char* keyName = report_.teams ? "team_index" : "key";
    const std::string where = file_.where(row);
    if (!file_.present(row, keyColumn_)) {
      error(where, std::string("no ") + keyName, row, true);
      return;
    }
    Record r{row, 0, KINDTEAMS, {}, {}};
    std::string why;
    if (!recordOf(text(row, keyColumn_), &r.key, &why)) {
      error(where, std::string(keyName) + ": " + why, row, true);
      return;
    }
    auto [first, fresh] = rowOfRecord_.emplace(r.key, row);
    if (!fresh) {
      error(where, std::string(keyName) + " " + std::to_string(r.key) + " has a row already, at " + file_.where(first->second), row, true);
      return;
    }
    if (!report_.teams) r.kind = KEYTABLE[r.key + POSITION] == GOALIELETTER ? KINDGOALIES : KINDPLAYERS;
    const LISTENTRY entry{r.key, 0};
    const int16_t nameColumn = r.kind == KINDTEAMS ? 0 : columnByText(r.kind, "name");
    r.label = shown(rinkexport::columnValue(r.kind, nameColumn, entry)) +
              (r.kind == KINDTEAMS ? " (team " : " (key ") + std::to_string(r.key) + ")";
    for (size_t i = 0; i < file_.columns.size(); ++i) {
      if (i == keyColumn_ || i == valuesColumn_ || !file_.present(row, i)) continue;
      const int16_t c = columnByText(r.kind, file_.columns[i]);
      if (c == -1) {
        error(where, file_.columns[i] + ": not a column of the " +
                         (r.kind == KINDGOALIES ? "goalies, and key " : "skaters, and key ") +
                         std::to_string(r.key) + " is " + (r.kind == KINDGOALIES ? "a goalie" : "a skater"),
              row);
        continue;
      }
      r.cells.push_back({i, c, rinkexport::columnValue(r.kind, c, entry)});
    }
    records_.push_back(std::move(r));
  }

  // Stores one changed value by the editor's rules; false with the reason.
  bool store(const SORTCOLUMN& d, uint8_t* record, const std::string& text, std::string* why) {
    if (ISPLAYERNAMECOLUMN(d) || ISTEAMNAMECOLUMN(d)) {
      std::string cp437, bad;
      if (!toCp437(text, &cp437, &bad)) {
        *why = "the name holds " + bad;
        return false;
      }
      if (ISTEAMNAMECOLUMN(d)) {  // the list shows the long name only
        STORETEXT(record + LONGNAME, LONGNAMESIZE, LONGNAMESIZE - 1, cp437);
        return true;
      }
      std::string first, last;
      if (!splitName(record, cp437, &first, &last)) {
        *why = "'" + text + "' is not a first and a last name";
        return false;
      }
      STORETEXT(record + FIRSTNAME, NAMEFIELDSIZE, NAMEFIELDSIZE - 1, first);
      STORETEXT(record + LASTNAME, NAMEFIELDSIZE, NAMEFIELDSIZE - 1, last);
      return true;
    }
    if (ISPOSITIONCOLUMN(d)) {
      const char letter = text.size() == 1 ? POSITIONLETTER(text[0]) : 0;
      if (!letter) {
        *why = "'" + text + "' is not a position (G, C, D, L or R)";
        return false;
      }
      if (const char* refusal = POSITIONREFUSAL(record[POSITION], letter)) {
        *why = refusal;
        return false;
      }
      record[POSITION] = static_cast<uint8_t>(letter);
      return true;
    }
    if (ISHANDCOLUMN(d)) {
      const int hand = text.size() == 1 ? HANDBYTE(text[0]) : -1;
      if (hand < 0) {
        *why = "'" + text + "' is not a hand (L or R)";
        return false;
      }
      record[SHOOTS] = static_cast<uint8_t>(hand);
      return true;
    }
    int32_t n = 0, minimum = 0, maximum = 0;
    if (!parseInteger(numberText(text, file_.decimalComma), &n)) {
      *why = "'" + text + "' is not a number";
      return false;
    }
    EDITLIMITS(d, &minimum, &maximum);
    if (n < minimum || n > maximum) {
      *why = std::to_string(n) + " is out of its limits, " + std::to_string(minimum) + " to " + std::to_string(maximum);
      return false;
    }
    STOREVALUE(d, record + d.OFFSET, n);
    return true;
  }

  // "First Last" into its two fields: at the space that keeps one of the stored names, or
  // else at the first space (the export joins them with one).
  static bool splitName(const uint8_t* key, const std::string& name, std::string* first, std::string* last) {
    const std::string oldFirst = FIELDSTRING(key + FIRSTNAME, NAMEFIELDSIZE);
    const std::string oldLast = FIELDSTRING(key + LASTNAME, NAMEFIELDSIZE);
    size_t at = std::string::npos;
    if (name.compare(0, oldFirst.size() + 1, oldFirst + " ") == 0)
      at = oldFirst.size();
    else if (name.size() > oldLast.size() && name.compare(name.size() - oldLast.size() - 1, std::string::npos, " " + oldLast) == 0)
      at = name.size() - oldLast.size() - 1;
    else
      at = name.find(' ');
    if (at == std::string::npos) return false;
    *first = name.substr(0, at);
    *last = name.substr(at + 1);
    return true;
  }

  // The list's columns first, then the added name fields, so that a name changed in both
  // "name" and "first_name" or "last_name" is seen whatever the order of the columns.
  void applyRecord(Record& r) {
    bool nameStored = false;
    for (int pass = 0; pass < 2; ++pass)
      for (Compared& c : r.cells) {
        if (isExtra(c.column) != (pass == 1)) continue;
        const std::string text = this->text(r.row, c.cell);
        if (!editable(r.kind, c.column) || sameValue(c.before, text, file_.decimalComma)) continue;
        const std::string where = file_.where(r.row) + ": " + file_.columns[c.cell];
        std::string why;
        if (isExtra(c.column)) {
          if (!storeNamePart(r, c, text, nameStored, &why)) error(where, why, r.row);
          continue;
        }
        const SORTCOLUMN& d = SORTTABLE[r.kind].COLUMNS[c.column];
        uint8_t* record = COLUMNRECORD(d.SOURCE, r.key);
        if (!record) continue;
        if (const char* outside = VALUEOUTSIDEFILE(d, record)) {
          error(where, std::string("the value lies outside '") + outside + "'", r.row);
          continue;
        }
        if (!store(d, record, text, &why)) {
          error(where, why, r.row);
          continue;
        }
        c.stored = true;
        nameStored = nameStored || ISPLAYERNAMECOLUMN(d);
      }
  }

  // "first_name" or "last_name" into its field. Beside a changed "name" it must ask for what
  // the name gave that field already: two different names for one field are an error.
  bool storeNamePart(const Record& r, Compared& c, const std::string& text, bool nameStored, std::string* why) {
    std::string cp437, bad;
    if (!toCp437(text, &cp437, &bad)) {
      *why = "the name holds " + bad;
      return false;
    }
    uint8_t* field = COLUMNRECORD(SOURCENAME, r.key) + (c.column == rinkexport::FIRSTNAMECOLUMN ? FIRSTNAME : LASTNAME);
    if (nameStored) {
      if (FIELDSTRING(field, NAMEFIELDSIZE) == cp437.substr(0, NAMEFIELDSIZE - 1)) return true;
      *why = "'" + text + "' differs from what the changed 'name' gives it; change one of the two";
      return false;
    }
    STORETEXT(field, NAMEFIELDSIZE, NAMEFIELDSIZE - 1, cp437);
    c.stored = true;
    return true;
  }

  void reportRecord(const Record& r) {
    const LISTENTRY entry{r.key, 0};
    bool changed = false;
    for (const Compared& c : r.cells) {
      const std::string text = this->text(r.row, c.cell);
      const std::string& column = file_.columns[c.cell];
      const CellValue after = rinkexport::columnValue(r.kind, c.column, entry);
      const bool dc = file_.decimalComma;
      if (!editable(r.kind, c.column)) {
        if (!ignoreComputed_ && !sameValue(c.before, text, dc) && !sameValue(after, text, dc))
          error(file_.where(r.row) + ": " + column,
                "'" + text + "' is not the league's " + shown(after) +
                    ", and the column can't be edited (--ignore-computed passes it)",
                r.row);
        continue;
      }
      if (!c.stored) continue;
      const std::string from = shown(c.before), to = shown(after);
      if (from == to) {
        report_.notes.push_back(r.label + ": " + column + ": " + text + " is stored as " + to + ", no change");
        continue;
      }
      report_.changes.push_back(r.label + ": " + column + ": " + from + " \u2192 " + to +
                                (sameValue(after, text, dc) ? "" : " (" + text + " entered)"));
      changed = true;
    }
    report_.changedRecords += changed;
  }

  const TableFile& file_;
  const std::string& name_;
  bool ignoreComputed_;
  ImportReport report_;
  size_t keyColumn_ = 0;
  size_t valuesColumn_ = SIZE_MAX;
  size_t errorCount_ = 0, rowErrors_ = 0;
  std::map<uint16_t, size_t> rowOfRecord_;
  std::vector<std::pair<size_t, std::string>> errors_;
  std::vector<Record> records_;
};

}  // namespace

ImportReport importTable(const TableFile& file, const std::string& name, bool ignoreComputed) {
  return Importer(file, name, ignoreComputed).run();
}

}  // namespace rinkimport
