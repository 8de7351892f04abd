// Line input on the prompt row: a text (GETSTRING) or a whole number (GETLONG).
#include "console/input.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "console/console.h"
#include "console/help.h"

namespace {

constexpr int16_t PROMPTROW = 2;
constexpr size_t MAXTEXT = 79;

void blankRow(int16_t row) {
  SETPOSITION(1, row);
  CPUTS(SPACE);
}

// Waits for one key with the cursor shown at column, row 2. An extended key is read whole
// and comes back as -1: the editors know no extended keys, and its scan code must not
// count as a typed character. F1 shows the prompt's keys and waits on.
int readFieldKey(int column) {
  for (;;) {
    SETPOSITION(static_cast<int16_t>(column), PROMPTROW);
    CURSORON();
    int key = GETFIELDKEY();
    CURSOROFF();
    if (key != 0) return key;
    if (!ISHELPKEY(key, GETKEY(), false)) return -1;  // "?" is text here: only F1 helps
    PROMPTHELP();
  }
}

}  // namespace

int16_t GETSTRING(const char* prompt, char* value, int16_t maximum, bool* escaped) {
  if (escaped) *escaped = false;
  const size_t limit = maximum < 0 ? 0 : std::min<size_t>(static_cast<size_t>(maximum), MAXTEXT);
  std::string text(value, strnlen(value, MAXTEXT));

  blankRow(PROMPTROW);
  SETPOSITION(1, PROMPTROW);
  CPRINTF("%s:", prompt);
  blankRow(1);
  blankRow(3);
  const int column = static_cast<int>(strlen(prompt)) + 3;

  for (;;) {
    SETPOSITION(static_cast<int16_t>(column), PROMPTROW);
    CPRINTF("%s          ", text.c_str());
    int key = readFieldKey(column + static_cast<int>(text.size()));
    if (key == 27) {
      if (escaped) *escaped = true;
      return 0;
    }
    if (key == 13) {
      int16_t changed = text != value ? 1 : 0;
      memcpy(value, text.c_str(), text.size() + 1);
      return changed;
    }
    // Printable ASCII and the letters and signs of code page 437 above it.
    if ((key >= 32 && key <= 126) || key >= 128) {
      if (text.size() < limit) text.push_back(static_cast<char>(key));
    } else if (key == 8 && !text.empty()) {
      text.pop_back();
    }
  }
}

int32_t GETLONG(const char* prompt, int32_t value, int32_t min, int32_t max, bool* escaped) {
  int32_t n = value;
  if (n < min) n = min;
  if (n > max) n = max;
  if (escaped) *escaped = false;

  blankRow(PROMPTROW);
  SETPOSITION(1, PROMPTROW);
  char line[160];
  int lineLength = snprintf(line, sizeof line, "(Min %ld Max %ld) %s:", static_cast<long>(min),
                            static_cast<long>(max), prompt);
  CPRINTF("(Min %ld Max %ld) %s:", static_cast<long>(min), static_cast<long>(max), prompt);
  blankRow(1);
  blankRow(3);
  const int column = lineLength + 2;

  // Applies a change worked out in 64 bits; one that leaves the 32-bit range is ignored.
  auto store = [&n](int64_t next) {
    if (next >= std::numeric_limits<int32_t>::min() && next <= std::numeric_limits<int32_t>::max())
      n = static_cast<int32_t>(next);
  };

  for (;;) {
    char digits[16];
    int length = snprintf(digits, sizeof digits, "%ld", static_cast<long>(n));
    SETPOSITION(static_cast<int16_t>(column), PROMPTROW);
    CPRINTF("%s          ", digits);
    int key = readFieldKey(n != 0 ? column + length : column);
    if (key == 27) {
      n = value;
      if (escaped) *escaped = true;
      break;
    }
    if (key == 13) break;
    if (key == 8) {
      n /= 10;
    } else if (key == '-') {
      store(-static_cast<int64_t>(n));
    } else if (key == '+') {
      if (n < 0) store(-static_cast<int64_t>(n));
    } else if (key >= '0' && key <= '9') {
      int64_t d = key - '0';
      store(n < 0 ? -((-static_cast<int64_t>(n)) * 10 + d) : static_cast<int64_t>(n) * 10 + d);
    }
  }
  if (n < min) return min;
  if (n > max) return max;
  return n;
}
