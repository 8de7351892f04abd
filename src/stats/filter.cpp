#include "stats/filter.h"

#include <cctype>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/cp437_case.h"
#include "console/utf8.h"
#include "stats/cell_value.h"
#include "stats/column_names.h"
#include "stats/columns.h"
#include "stats/state.h"

namespace {

// ---- The parsed text: conditions with the column and the values as typed. ----

enum class Op { EQ, NE, LT, LE, GT, GE, HAS };

const char* opText(Op op) {
  switch (op) {
    case Op::EQ: return "=";
    case Op::NE: return "!=";
    case Op::LT: return "<";
    case Op::LE: return "<=";
    case Op::GT: return ">";
    case Op::GE: return ">=";
    case Op::HAS: return "~";
  }
  return "?";
}

struct Word {
  std::string text;
  size_t at = 0;  // byte offset in the filter text
};

struct Condition {
  Word column;
  Op op = Op::EQ;
  size_t opAt = 0;
  std::vector<Word> values;
};

// The tree in one array: a node's operands are indexes of earlier nodes.
struct Node {
  enum Kind { AND, OR, NOT, TEST } kind = TEST;
  int left = -1, right = -1;  // AND, OR: both; NOT: left
  int condition = -1;         // TEST
};

struct Parsed {
  std::vector<Condition> conditions;
  std::vector<Node> nodes;
  int root = -1;
};

// Positions are counted in characters: the text is the game's code page 437 (the names'),
// one byte a character.
std::string at(const std::string&, size_t offset) { return " at " + std::to_string(offset + 1); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isOpChar(char c) { return c == '=' || c == '!' || c == '<' || c == '>' || c == '~'; }

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  bool parse(Parsed* out, std::string* error) {
    out_ = out;
    error_ = error;
    skipBlanks();
    const int root = orExpr();
    if (root < 0) return false;
    skipBlanks();
    if (pos_ < text_.size())
      return fail(pos_, std::string("expected 'and', 'or' or the end, not '") + wordAt(pos_) + "'");
    out->root = root;
    return true;
  }

 private:
  bool fail(size_t offset, const std::string& message) {
    if (error_->empty()) *error_ = message + at(text_, offset);
    return false;
  }

  void skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  }

  // The bare word at offset, for messages.
  std::string wordAt(size_t offset) const {
    size_t end = offset;
    while (end < text_.size() && !isBlank(text_[end]) && end - offset < 20) ++end;
    return text_.substr(offset, end == offset ? 1 : end - offset);
  }

  // A keyword (any case) at pos_, as a whole word.
  bool keyword(const char* word) {
    size_t i = 0;
    while (word[i] && pos_ + i < text_.size() &&
           std::tolower(static_cast<unsigned char>(text_[pos_ + i])) == word[i])
      ++i;
    if (word[i]) return false;
    const size_t end = pos_ + i;
    if (end < text_.size() && !isBlank(text_[end]) && text_[end] != '(' && text_[end] != ')') return false;
    pos_ = end;
    skipBlanks();
    return true;
  }

  int add(Node node) {
    out_->nodes.push_back(node);
    return static_cast<int>(out_->nodes.size()) - 1;
  }

  int orExpr() {
    int left = andExpr();
    while (left >= 0 && keyword("or")) {
      const int right = andExpr();
      if (right < 0) return -1;
      left = add({Node::OR, left, right, -1});
    }
    return left;
  }

  int andExpr() {
    int left = notExpr();
    while (left >= 0 && keyword("and")) {
      const int right = notExpr();
      if (right < 0) return -1;
      left = add({Node::AND, left, right, -1});
    }
    return left;
  }

  int notExpr() {
    // Deep nesting is refused rather than run out of stack.
    if (++depth_ > 100) return fail(pos_, "too deeply nested"), -1;
    int node = -1;
    if (keyword("not")) {
      const int operand = notExpr();
      if (operand >= 0) node = add({Node::NOT, operand, -1, -1});
    } else if (pos_ < text_.size() && text_[pos_] == '(') {
      const size_t open = pos_;
      ++pos_;
      skipBlanks();
      node = orExpr();
      if (node >= 0) {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != ')') {
          fail(pos_ < text_.size() ? pos_ : open,
               pos_ < text_.size() ? "expected ')'" : "the '(' is not closed");
          node = -1;
        } else {
          ++pos_;
          skipBlanks();
        }
      }
    } else {
      node = condition();
    }
    --depth_;
    return node;
  }

  // A quoted text or a bare word; stops are the characters that end a bare word.
  bool word(Word* w, bool column) {
    w->at = pos_;
    if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '"')) {
      const char quote = text_[pos_];
      const size_t close = text_.find(quote, pos_ + 1);
      if (close == std::string::npos) return fail(pos_, "the quote is not closed");
      w->text = text_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      return true;
    }
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (isBlank(c) || c == '(' || c == ')' || c == ',' || c == '\'' || c == '"') break;
      if (column && isOpChar(c)) break;
      ++pos_;
    }
    w->text = text_.substr(start, pos_ - start);
    return true;
  }

  int condition() {
    Condition c;
    if (pos_ >= text_.size()) return fail(pos_, "expected a column"), -1;
    if (!word(&c.column, true)) return -1;
    if (c.column.text.empty()) return fail(c.column.at, "expected a column, not '" + wordAt(pos_) + "'"), -1;
    skipBlanks();
    c.opAt = pos_;
    if (!readOp(&c.op))
      return fail(pos_, "expected an operator (= != < <= > >= ~) after '" + c.column.text + "'"), -1;
    skipBlanks();
    while (true) {
      Word v;
      const size_t before = pos_;
      if (!word(&v, false)) return -1;
      if (pos_ == before)  // nothing there: the end, a ')' or a ','
        return fail(pos_, std::string("expected a value after '") + opText(c.op) + "'"), -1;
      c.values.push_back(v);
      skipBlanks();
      if (pos_ >= text_.size() || text_[pos_] != ',') break;
      ++pos_;
      skipBlanks();
    }
    if (c.values.size() > 1 && c.op != Op::EQ && c.op != Op::NE)
      return fail(c.values[1].at, std::string("a list of values needs '=' or '!=', not '") + opText(c.op) + "'"), -1;
    out_->conditions.push_back(std::move(c));
    return add({Node::TEST, -1, -1, static_cast<int>(out_->conditions.size()) - 1});
  }

  bool readOp(Op* op) {
    auto next = [&](size_t i) { return pos_ + i < text_.size() ? text_[pos_ + i] : '\0'; };
    const char a = next(0), b = next(1);
    if (a == '!' && b == '=') return *op = Op::NE, pos_ += 2, true;
    if (a == '<' && b == '=') return *op = Op::LE, pos_ += 2, true;
    if (a == '>' && b == '=') return *op = Op::GE, pos_ += 2, true;
    if (a == '=' && b == '=') return *op = Op::EQ, pos_ += 2, true;  // as many type it
    if (a == '=') return *op = Op::EQ, pos_ += 1, true;
    if (a == '<') return *op = Op::LT, pos_ += 1, true;
    if (a == '>') return *op = Op::GT, pos_ += 1, true;
    if (a == '~') return *op = Op::HAS, pos_ += 1, true;
    return false;
  }

  const std::string& text_;
  size_t pos_ = 0;
  int depth_ = 0;
  Parsed* out_ = nullptr;
  std::string* error_ = nullptr;
};

// ---- One kind's program: columns resolved, values scaled, ready for the rows. ----

struct Test {
  int16_t column = 0;
  Op op = Op::EQ;
  bool text = false;
  NUMBERREADER reader;              // resolved for the settings of the pass
  TEXTREADER textReader;            // the same, for a text column
  std::vector<long long> numbers;   // scaled to the column's decimals
  std::vector<std::string> texts;   // lower case, trailing blanks dropped
  std::vector<uint8_t> needs;       // for each text, a byte of it a row's text must hold
  // A number compared with one value passes inside [low, high] (outside, when negated):
  // one test for every operator, the list's loop left to '=' and '!=' with many values.
  bool range = false, negated = false;
  long long low = LLONG_MIN, high = LLONG_MAX;
};

struct Program {
  std::string error;  // "" when the filter applies to the kind
  bool missingColumn = false;  // the error is a column the kind lacks
  std::vector<Test> tests;     // one per condition of the parse
  // The settings the readers were resolved under: a row is read with readers resolved for
  // the FLAG and the column table of that moment, never with older ones.
  bool resolved = false;
  uint16_t flag = 0;
  const SORTCOLUMN* columns = nullptr;
};

// The tree as a straight program of its conditions, each step going on to another step or
// ending the pass on what its condition gives, so that "and" and "or" stop at the first
// condition that decides them and no row walks the tree.
constexpr int PASS = -1, FAIL = -2;
struct Step {
  int condition = 0;
  int onTrue = PASS, onFalse = FAIL;  // a step's index, PASS or FAIL
};

class Emitter {
 public:
  Emitter(const Parsed& parsed, std::vector<Step>* steps) : parsed_(parsed), steps_(steps) {}

  void run() {
    emit(parsed_.root, PASS, FAIL);
    for (Step& s : *steps_) {
      s.onTrue = target(s.onTrue);
      s.onFalse = target(s.onFalse);
    }
  }

 private:
  // Targets below FAIL name labels: the steps of a right operand, placed once emitted to.
  static int label(int id) { return FAIL - 1 - id; }
  int target(int t) const { return t < FAIL ? labels_[static_cast<size_t>(FAIL - 1 - t)] : t; }

  void emit(int node, int onTrue, int onFalse) {
    const Node& n = parsed_.nodes[static_cast<size_t>(node)];
    switch (n.kind) {
      case Node::TEST: steps_->push_back({n.condition, onTrue, onFalse}); return;
      case Node::NOT: emit(n.left, onFalse, onTrue); return;
      case Node::AND:
      case Node::OR: {
        const int right = label(static_cast<int>(labels_.size()));
        labels_.push_back(0);
        const size_t slot = labels_.size() - 1;
        if (n.kind == Node::AND) emit(n.left, right, onFalse);
        else emit(n.left, onTrue, right);
        labels_[slot] = static_cast<int>(steps_->size());
        emit(n.right, onTrue, onFalse);
        return;
      }
    }
  }

  const Parsed& parsed_;
  std::vector<Step>* steps_;
  std::vector<int> labels_;
};

// A filter that is only "and" of conditions, each maybe under "not" (the usual kind), as its
// conditions with whether each is negated: a batch of rows can then be narrowed one condition
// at a time, each condition's kind decided once for the batch rather than once per row.
struct Link {
  int condition = 0;
  bool negated = false;
};

// Whether node is such a chain, its links appended in the order the program tests them.
bool andChain(const Parsed& parsed, int node, bool negated, std::vector<Link>* links) {
  const Node& n = parsed.nodes[static_cast<size_t>(node)];
  switch (n.kind) {
    case Node::TEST: links->push_back({n.condition, negated}); return true;
    case Node::NOT: {
      // "not" of a chain of several is an "or": only that of one condition folds in.
      const Node* inner = &parsed.nodes[static_cast<size_t>(n.left)];
      bool flip = !negated;
      while (inner->kind == Node::NOT) inner = &parsed.nodes[static_cast<size_t>(inner->left)], flip = !flip;
      if (inner->kind != Node::TEST) return false;
      links->push_back({inner->condition, flip});
      return true;
    }
    case Node::AND:
      return !negated && andChain(parsed, n.left, false, links) && andChain(parsed, n.right, false, links);
    case Node::OR: return false;
  }
  return false;
}

struct Filter {
  std::string text;
  Parsed parsed;
  std::vector<Step> steps;
  bool chain = false;        // the filter is an "and" chain, its links below
  std::vector<Link> links;
  Program programs[3];
  // The text of a row's column, read here rather than into a fresh buffer per row: its
  // bytes past the text are those of earlier rows or zero, never undefined, and holds()
  // reads them without clearing it each time.
  alignas(8) char scratch[COLUMNTEXTCAPACITY] = {};
};

std::unique_ptr<Filter>& current() {
  static std::unique_ptr<Filter> filter;
  return filter;
}

const char* const KINDLISTS[3] = {"players", "goalies", "teams"};

// Texts compare in any case, as the find does: the ASCII letters and the accented capitals
// code page 437 has (Ä and ä are one letter).
char lowerText(char c) {
  const auto b = static_cast<uint8_t>(c);
  if (b < 0x80) return b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : c;
  return static_cast<char>(console::cp437Lower(b));
}

std::string lowered(std::string s) {
  for (char& c : s) c = lowerText(c);
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The byte of want least likely in a name (the letters by how often names use them; any other
// byte is taken as rarer): a row's text without it cannot equal or hold want, which
// TEXTMAYHOLD tells before the text is read. 0 (none) for an empty text or one of blanks.
uint8_t rarestByte(const std::string& want) {
  static const char COMMON[] = "eanirolstkdhmcubgvyjpfwzxq";
  uint8_t best = 0;
  size_t bestRank = 0;
  for (char ch : want) {
    // An accented small letter may stand as its capital: TEXTMAYHOLD looks for one byte.
    if (ch == ' ' || ch == 0 || static_cast<uint8_t>(ch) >= 0x80) continue;
    const char* at = std::strchr(COMMON, ch);
    const size_t rank = at ? static_cast<size_t>(at - COMMON) + 1 : sizeof COMMON;
    if (rank > bestRank) best = static_cast<uint8_t>(ch), bestRank = rank;
  }
  return best;
}

// The columns name means in kind: besides COLUMNSNAMED, the export's added name columns,
// "team" in the teams list (its code) and "T" as the team in the player lists.
std::vector<int16_t> columnsNamed(int16_t kind, const std::string& name) {
  if (kind != KINDTEAMS && SAMETEXT(name, "T")) return {PLAYERCOLTEAM};
  static_assert(static_cast<int>(PLAYERCOLTEAM) == static_cast<int>(GOALIECOLTEAM));
  std::vector<int16_t> found = COLUMNSNAMED(kind, name);
  if (!found.empty()) return found;
  for (int16_t extra : EXTRACOLUMNS(kind))
    if (SAMETEXT(name, EXTRACOLUMNNAME(extra))) return {extra};
  return {};
}

// A number as the export prints it, scaled to decimals; false when it is none or has more
// decimals (the message then in *why).
bool scaledNumber(const std::string& s, const std::string& column, int decimals, long long* out,
                  std::string* why) {
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  long long whole = 0;
  size_t digits = 0, fraction = 0;
  long long frac = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++digits)
    if (digits < 12) whole = whole * 10 + (s[i] - '0');
  if (digits == 0) return false;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, ++fraction)
      if (fraction < 12) frac = frac * 10 + (s[i] - '0');
    if (fraction == 0) return false;
  }
  if (i != s.size()) return false;
  if (digits > 9) return *why = "number '" + s + "' too large", false;
  if (static_cast<int>(fraction) > decimals) {
    *why = "'" + s + "' has too many decimals ('" + column + "' prints " +
           (decimals == 0 ? std::string("none") : std::to_string(decimals)) + ")";
    return false;
  }
  long long value = whole;
  for (int d = 0; d < decimals; ++d) value *= 10;
  for (int d = static_cast<int>(fraction); d < decimals; ++d) frac *= 10;
  value += frac;
  *out = negative ? -value : value;
  return true;
}

Program compile(const std::string& text, const Parsed& parsed, int16_t kind) {
  Program p;
  const std::string list = std::string(" in the ") + KINDLISTS[kind] + " list";
  for (const Condition& c : parsed.conditions) {
    Test t;
    t.op = c.op;
    const std::vector<int16_t> found = columnsNamed(kind, c.column.text);
    if (found.empty()) {
      p.error = "no column '" + c.column.text + "'" + list;
      p.missingColumn = true;
      return p;
    }
    if (found.size() > 1) {
      std::string names;
      for (size_t i = 0; i < found.size(); ++i)
        names += std::string(i == 0 ? "" : i + 1 == found.size() ? " or " : ", ") + "'" +
                 SORTTABLE[kind].TEXTS[found[i]] + "'";
      p.error = "column '" + c.column.text + "' is ambiguous" + list + ": " + names + at(text, c.column.at);
      return p;
    }
    t.column = found[0];
    t.text = COLUMNISTEXT(kind, t.column);
    if (t.text) {
      if (c.op != Op::EQ && c.op != Op::NE && c.op != Op::HAS) {
        p.error = std::string("'") + opText(c.op) + "' needs a number column; '" + c.column.text + "' is a text" +
                  at(text, c.opAt);
        return p;
      }
      for (const Word& v : c.values) {
        t.texts.push_back(lowered(trimmed(v.text)));
        t.needs.push_back(rarestByte(t.texts.back()));
      }
    } else {
      if (c.op == Op::HAS) {
        p.error = "'~' needs a text column; '" + c.column.text + "' is a number" + at(text, c.opAt);
        return p;
      }
      const int decimals = COLUMNDECIMALS(kind, t.column);
      for (const Word& v : c.values) {
        long long n = 0;
        std::string why;
        if (!scaledNumber(v.text, c.column.text, decimals, &n, &why)) {
          p.error = (why.empty() ? std::string("expected a number after '") + opText(c.op) + "'" : why) +
                    at(text, v.at);
          return p;
        }
        t.numbers.push_back(n);
      }
      if (t.numbers.size() == 1) {
        const long long n = t.numbers[0];
        t.range = true;
        t.negated = c.op == Op::NE;
        if (c.op == Op::EQ || c.op == Op::NE || c.op == Op::GE || c.op == Op::GT) t.low = c.op == Op::GT ? n + 1 : n;
        if (c.op == Op::EQ || c.op == Op::NE || c.op == Op::LE || c.op == Op::LT) t.high = c.op == Op::LT ? n - 1 : n;
      }
    }
    p.tests.push_back(std::move(t));
  }
  return p;
}

// The readers of the kind's number conditions for the FLAG and column table now in force.
void resolve(int16_t kind, Program* p) {
  if (p->resolved && p->flag == FLAG && p->columns == SORTTABLE[kind].COLUMNS) return;
  for (Test& t : p->tests) {
    if (t.text) t.textReader = TEXTREADERFOR(kind, t.column);
    else t.reader = NUMBERREADERFOR(kind, t.column);
  }
  p->resolved = true;
  p->flag = FLAG;
  p->columns = SORTTABLE[kind].COLUMNS;
}

// Whether text (n bytes, any case; COLUMNTEXTCAPACITY readable) holds want (lower case).
// The places where want's first byte stands are found eight at a time (where words are
// little-endian), and only they are compared further. A lower-case letter is found in either case with
// the 0x20 bit set, which makes no other byte that letter; any other byte only as itself.
bool holds(const char* text, size_t n, const std::string& want) {
  const size_t m = want.size();
  if (m == 0) return true;
  if (m > n) return false;
  const size_t last = n - m;  // the last place want can start
  // Byte by byte where words are not little-endian, and for an accented first letter (its
  // capital is another byte, not one bit away).
  if (std::endian::native != std::endian::little || static_cast<uint8_t>(want[0]) >= 0x80) {
    for (size_t i = 0; i <= last; ++i) {
      size_t j = 0;
      while (j < m && lowerText(text[i + j]) == want[j]) ++j;
      if (j == m) return true;
    }
    return false;
  }
  const uint8_t first = static_cast<uint8_t>(want[0]);
  const uint64_t ones = 0x0101010101010101u;
  const uint64_t fold = first >= 'a' && first <= 'z' ? 0x20 * ones : 0;
  static_assert(COLUMNTEXTCAPACITY % 8 == 0);
  for (size_t at = 0; at <= last; at += 8) {
    uint64_t v;
    std::memcpy(&v, text + at, 8);
    // A zero byte of x is a place of the first byte; the lowest flagged is exact, others
    // may be false and are dropped by the comparison.
    const uint64_t x = (v | fold) ^ (first * ones);
    uint64_t places = (x - ones) & ~x & (0x80 * ones);
    for (; places; places &= places - 1) {
      const size_t i = at + static_cast<size_t>(std::countr_zero(places)) / 8;
      if (i > last) return false;
      size_t j = 0;  // from the first byte: a flagged place may be false
      while (j < m && lowerText(text[i + j]) == want[j]) ++j;
      if (j == m) return true;
    }
  }
  return false;
}

bool sameText(const char* text, size_t n, const std::string& want) {
  if (n != want.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (lowerText(text[i]) != want[i]) return false;
  return true;
}

bool passesTest(const Test& t, const LISTENTRY& entry, char* bytes) {
  bool any = false;
  if (t.text) {
    // The text as the row shows it, read only when a text wanted may be in it: nothing is
    // allocated per row.
    size_t n = 0;
    bool read = false;
    for (size_t i = 0; i < t.texts.size(); ++i) {
      const std::string& want = t.texts[i];
      if (t.needs[i] && !TEXTMAYHOLD(t.textReader, entry, t.needs[i])) continue;
      if (!read) {
        n = READTEXT(t.textReader, entry, bytes);
        while (n > 0 && bytes[n - 1] == ' ') --n;
        read = true;
      }
      if (t.op == Op::HAS ? holds(bytes, n, want) : sameText(bytes, n, want)) {
        any = true;
        break;
      }
    }
    return t.op == Op::NE ? !any : any;
  }
  const long long n = READNUMBER(t.reader, entry);
  if (t.range) return (n >= t.low && n <= t.high) != t.negated;
  for (long long want : t.numbers) {
    switch (t.op) {
      case Op::EQ:
      case Op::NE: any = n == want; break;
      case Op::LT: any = n < want; break;
      case Op::LE: any = n <= want; break;
      case Op::GT: any = n > want; break;
      case Op::GE: any = n >= want; break;
      case Op::HAS: break;
    }
    if (any) break;
  }
  return t.op == Op::NE ? !any : any;
}

bool passes(Filter& f, const std::vector<Test>& tests, const LISTENTRY& entry) {
  int at = 0;
  while (at >= 0) {
    const Step& s = f.steps[static_cast<size_t>(at)];
    at = passesTest(tests[static_cast<size_t>(s.condition)], entry, f.scratch) ? s.onTrue : s.onFalse;
  }
  return at == PASS;
}

// The entries that pass t (fail it, when negated), kept in their order at the front; how many.
// A number compared with one value, the common test, has a loop of its own without a branch
// on the outcome.
int keepPassing(const Test& t, bool negated, LISTENTRY* entries, int count, char* bytes) {
  int kept = 0;
  if (!t.text && t.range) {
    const bool outside = t.negated != negated;
    const long long low = t.low, high = t.high;
    for (int i = 0; i < count; ++i) {
      const long long n = READNUMBER(t.reader, entries[i]);
      const bool pass = (n >= low && n <= high) != outside;
      entries[kept] = entries[i];
      kept += pass;
    }
    return kept;
  }
  if (t.text && t.texts.size() == 1 && t.needs[0]) {
    // One text: a row whose fields lack its rarest byte gives what no match gives, unread.
    const bool unmatched = (t.op == Op::NE) != negated;
    for (int i = 0; i < count; ++i) {
      const bool pass = TEXTMAYHOLD(t.textReader, entries[i], t.needs[0])
                            ? passesTest(t, entries[i], bytes) != negated
                            : unmatched;
      entries[kept] = entries[i];
      kept += pass;
    }
    return kept;
  }
  for (int i = 0; i < count; ++i)
    if (passesTest(t, entries[i], bytes) != negated) entries[kept++] = entries[i];
  return kept;
}

bool validKind(int16_t kind) { return kind >= 0 && kind <= 2; }

}  // namespace

bool SETLISTFILTERUTF8(const std::string& utf8, std::string* error) {
  std::string text;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const long c = console::decodeUtf8(utf8, i);
    const int byte = c < 0 ? -1 : c < 0x80 ? static_cast<int>(c) : console::cp437Byte(static_cast<char32_t>(c));
    if (byte < 0) {
      if (error)
        *error = (c < 0 ? std::string("a byte that is not UTF-8")
                        : "'" + utf8.substr(start, i - start) + "', a character the league's names cannot hold,") +
                 at(text, text.size());
      return false;
    }
    text += static_cast<char>(byte);
  }
  std::string message;
  const bool set = SETLISTFILTER(text, &message);
  if (!set && error) *error = console::cp437ToUtf8(message);
  return set;
}

bool SETLISTFILTER(const std::string& text, std::string* error) {
  std::string message;
  bool blank = true;
  for (char c : text) blank = blank && isBlank(c);
  if (blank) {
    current().reset();
    return true;
  }
  auto f = std::make_unique<Filter>();
  f->text = text;
  if (!Parser(text).parse(&f->parsed, &message)) {
    if (error) *error = message;
    return false;
  }
  // A column that no kind has is unknown; otherwise the filter must apply to one kind.
  for (const Condition& c : f->parsed.conditions) {
    bool known = false;
    for (int16_t k = 0; k < 3; ++k) known = known || !columnsNamed(k, c.column.text).empty();
    if (!known) {
      if (error) *error = "unknown column '" + c.column.text + "'" + at(text, c.column.at);
      return false;
    }
  }
  const Program* refusal = nullptr;
  bool applies = false;
  for (int16_t k = 0; k < 3; ++k) {
    f->programs[k] = compile(text, f->parsed, k);
    if (f->programs[k].error.empty()) applies = true;
    else if (!refusal || (refusal->missingColumn && !f->programs[k].missingColumn)) refusal = &f->programs[k];
  }
  if (!applies) {
    if (error) *error = refusal->error;
    return false;
  }
  Emitter(f->parsed, &f->steps).run();
  f->chain = andChain(f->parsed, f->parsed.root, false, &f->links);
  current() = std::move(f);
  return true;
}

const std::string& LISTFILTERTEXT() {
  static const std::string none;
  return current() ? current()->text : none;
}

bool LISTFILTERON() { return current() != nullptr; }

std::string LISTFILTERERROR(int16_t kind) {
  if (!current() || !validKind(kind)) return "";
  return current()->programs[kind].error;
}

bool LISTFILTERPASSES(int16_t kind, const LISTENTRY& entry) {
  Filter* f = current().get();
  if (!f || !validKind(kind) || !f->programs[kind].error.empty()) return true;
  resolve(kind, &f->programs[kind]);
  return passes(*f, f->programs[kind].tests, entry);
}

int LISTFILTERKEEP(int16_t kind, LISTENTRY* entries, int count) {
  Filter* f = current().get();
  if (!f || !validKind(kind) || !f->programs[kind].error.empty()) return count;
  resolve(kind, &f->programs[kind]);
  const std::vector<Test>& tests = f->programs[kind].tests;
  if (f->chain) {
    for (const Link& link : f->links) {
      if (count == 0) break;
      count = keepPassing(tests[static_cast<size_t>(link.condition)], link.negated, entries, count, f->scratch);
    }
    return count;
  }
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (passes(*f, f->programs[kind].tests, entries[i])) entries[kept++] = entries[i];
  return kept;
}

std::string LISTFILTERTITLE(int16_t kind) {
  if (!current() || !validKind(kind) || !current()->programs[kind].error.empty()) return "";
  return "Filter: " + current()->text;
}
