// Line input on the prompt row: a text (GETSTRING) or a whole number (GETLONG).
#include "console/input.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "console/console.h"
#include "console/help.h"
#include "console/key_table.h"
#include "console/keys.h"

namespace {

constexpr int16_t PROMPTROW = 2;
constexpr size_t MAXTEXT = 79;

void blankRow(int16_t row) {
  SETPOSITION(1, row);
  CPUTS(SPACE);
}

// Waits for one key with the cursor shown at column, row 2, and returns its code: an
// extended key is read whole, so that its scan code never counts as a typed character.
int readFieldKey(int column) {
  SETPOSITION(static_cast<int16_t>(column), PROMPTROW);
  CURSORON();
  const int key = GETFIELDKEY();
  CURSOROFF();
  return key == console::keys::EXTENDED ? EXTKEY(GETKEY()) : key;
}

// What a prompt's keys work on: the text typed so far, or the number.
struct Prompt {
  bool number = false;
  std::string text;
  int32_t n = 0;
  bool ended = false, escaped = false;
};

// Applies a change worked out in 64 bits; one that leaves the 32-bit range is ignored.
void store(Prompt& p, int64_t next) {
  if (next >= std::numeric_limits<int32_t>::min() && next <= std::numeric_limits<int32_t>::max())
    p.n = static_cast<int32_t>(next);
}

bool inNumber(const Prompt& p) { return p.number; }
void backspace(Prompt& p, int) {
  if (p.number)
    p.n /= 10;
  else if (!p.text.empty())
    p.text.pop_back();
}
void accept(Prompt& p, int) { p.ended = true; }
void cancel(Prompt& p, int) { p.ended = p.escaped = true; }
void changeSign(Prompt& p, int) { store(p, -static_cast<int64_t>(p.n)); }
void makePositive(Prompt& p, int) {
  if (p.n < 0) store(p, -static_cast<int64_t>(p.n));
}
void help(Prompt&, int);

namespace k = console::keys;

// The keys of a text or number prompt, in the order of its help window. "?" is text here:
// only F1 helps. Other keys are typed: a character into a text, a digit into a number.
constexpr KEYENTRY<Prompt> PROMPTKEYS[] = {
    {{k::BACKSPACE}, "Backspace", "deletes the last character", backspace},
    {{k::ENTER}, "Enter", "accepts", accept},
    {{k::ESC}, "Esc", "cancels: the value stays as it was", cancel},
    {{'-'}, "-", "in a number: changes the sign", changeSign, nullptr, inNumber},
    {{'+'}, "+", "in a number: makes it positive", makePositive, nullptr, inNumber},
    {{EXTKEY(k::F1)}, "F1", "this help", help},
};
static_assert(KEYSUNIQUE(PROMPTKEYS));

void help(Prompt& p, int) {
  SHOWHELP("Keys of a prompt", {"Type at the end of the text or number."},
           HELPKEYSOF(PROMPTKEYS, p));
}

// A key no row takes: printable ASCII and the letters and signs of code page 437 above it
// go into a text, digits into a number.
void typed(Prompt& p, int code, size_t limit) {
  if (ISEXTKEY(code)) return;
  if (p.number) {
    if (code < '0' || code > '9') return;
    const int64_t d = code - '0';
    const int64_t n = p.n;
    store(p, n < 0 ? -(-n * 10 + d) : n * 10 + d);
  } else if ((code >= 32 && code <= 126) || code >= 128) {
    if (p.text.size() < limit) p.text.push_back(static_cast<char>(code));
  }
}

}  // namespace

int16_t GETSTRING(const char* prompt, char* value, int16_t maximum, bool* escaped) {
  if (escaped) *escaped = false;
  const size_t limit = maximum < 0 ? 0 : std::min<size_t>(static_cast<size_t>(maximum), MAXTEXT);
  Prompt p;
  p.text.assign(value, strnlen(value, MAXTEXT));

  blankRow(PROMPTROW);
  SETPOSITION(1, PROMPTROW);
  CPRINTF("%s:", prompt);
  blankRow(1);
  BLANKROW(3);  // whole: the status line there reaches column 80
  const int column = static_cast<int>(strlen(prompt)) + 3;

  while (!p.ended) {
    SETPOSITION(static_cast<int16_t>(column), PROMPTROW);
    CPRINTF("%s          ", p.text.c_str());
    const int code = readFieldKey(column + static_cast<int>(p.text.size()));
    if (!DISPATCHKEY(PROMPTKEYS, p, code)) typed(p, code, limit);
  }
  if (p.escaped) {
    if (escaped) *escaped = true;
    return 0;
  }
  const int16_t changed = p.text != value ? 1 : 0;
  memcpy(value, p.text.c_str(), p.text.size() + 1);
  return changed;
}

int32_t GETLONG(const char* prompt, int32_t value, int32_t min, int32_t max, bool* escaped) {
  Prompt p;
  p.number = true;
  p.n = value;
  if (p.n < min) p.n = min;
  if (p.n > max) p.n = max;
  if (escaped) *escaped = false;

  blankRow(PROMPTROW);
  SETPOSITION(1, PROMPTROW);
  char line[160];
  int lineLength = snprintf(line, sizeof line, "(Min %ld Max %ld) %s:", static_cast<long>(min),
                            static_cast<long>(max), prompt);
  CPRINTF("(Min %ld Max %ld) %s:", static_cast<long>(min), static_cast<long>(max), prompt);
  blankRow(1);
  BLANKROW(3);  // whole: the status line there reaches column 80
  const int column = lineLength + 2;

  while (!p.ended) {
    char digits[16];
    int length = snprintf(digits, sizeof digits, "%ld", static_cast<long>(p.n));
    SETPOSITION(static_cast<int16_t>(column), PROMPTROW);
    CPRINTF("%s          ", digits);
    const int code = readFieldKey(p.n != 0 ? column + length : column);
    if (!DISPATCHKEY(PROMPTKEYS, p, code)) typed(p, code, 0);
  }
  if (p.escaped) {
    p.n = value;
    if (escaped) *escaped = true;
  }
  if (p.n < min) return min;
  if (p.n > max) return max;
  return p.n;
}
