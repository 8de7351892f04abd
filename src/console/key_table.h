#pragma once
// One table of keys per screen. Each row names the keys it takes, how the help names them,
// what they do and when the row applies; the screen's dispatch and its help window are both
// made from the table, in its order, so that a new key is one row and the help cannot drift
// from what the keys do.
#include <cstddef>
#include <vector>

#include "console/console.h"
#include "console/help.h"
#include "console/keys.h"

// A key as a table holds it: an ordinary key is its byte, an extended key 0x100 + its scan
// code, so that F1 (59) and ';' (59) stay apart.
constexpr int EXTKEY(int scanCode) { return 0x100 + scanCode; }
constexpr bool ISEXTKEY(int code) { return code >= 0x100; }
constexpr int SCANCODEOF(int code) { return code - 0x100; }
// In a row's keys: every key no other row of the table takes (a question's "other keys").
constexpr int OTHERKEYS = -1;
constexpr int MAXROWKEYS = 4;

// Screen is what the handlers and conditions work on (the screen's own state).
template <class Screen>
struct KEYENTRY {
  int KEYS[MAXROWKEYS];                   // the codes it takes, 0 ends; none: a help line only
  const char* LABEL;                      // the keys as the help names them ("Enter, E")
  const char* TEXT;                       // what they do, as the help says it
  void (*RUN)(Screen&, int code) = nullptr;  // the handler, given the code that chose it
  bool (*LISTED)(const Screen&) = nullptr;  // set: in the help only while it holds
  bool (*TAKEN)(const Screen&) = nullptr;   // set: the keys work only while it holds
  const char* (*TEXTNOW)(const Screen&) = nullptr;  // set: the text as it stands now
};

// Reads one key as a code: an extended key is read whole.
inline int READKEYCODE() {
  const int key = GETKEY();
  return key == console::keys::EXTENDED ? EXTKEY(GETKEY()) : key;
}
// The same for a screen that takes the mouse: EXTKEY(keys::MOUSE) is a mouse event.
inline int READEVENTCODE() {
  const int key = GETEVENTKEY();
  return key == console::keys::EXTENDED ? EXTKEY(GETKEY()) : key;
}
// A row that the help window leaves out (the mouse, which has no key to name).
template <class Screen>
bool NOTLISTED(const Screen&) {
  return false;
}

// Runs the row that takes code; false when none does.
template <class Screen, size_t N>
bool DISPATCHKEY(const KEYENTRY<Screen> (&table)[N], Screen& screen, int code) {
  const KEYENTRY<Screen>* other = nullptr;
  for (const KEYENTRY<Screen>& row : table) {
    if (row.TAKEN && !row.TAKEN(screen)) continue;
    for (int key : row.KEYS) {
      if (key == 0) break;
      if (key == OTHERKEYS && !other) other = &row;
      if (key != code) continue;
      if (row.RUN) row.RUN(screen, code);
      return true;
    }
  }
  if (!other) return false;
  if (other->RUN) other->RUN(screen, code);
  return true;
}

// The help window's keys: the listed rows, in the order of the table.
template <class Screen, size_t N>
std::vector<HELPKEY> HELPKEYSOF(const KEYENTRY<Screen> (&table)[N], const Screen& screen) {
  std::vector<HELPKEY> keys;
  for (const KEYENTRY<Screen>& row : table) {
    if (row.LISTED && !row.LISTED(screen)) continue;
    keys.push_back({row.LABEL, row.TEXTNOW ? row.TEXTNOW(screen) : row.TEXT});
  }
  return keys;
}

// Whether no code is taken by two rows: a row added for a key another row takes would
// never run. For a static_assert beside each table.
template <class Screen, size_t N>
constexpr bool KEYSUNIQUE(const KEYENTRY<Screen> (&table)[N]) {
  for (size_t a = 0; a < N; ++a)
    for (int i = 0; i < MAXROWKEYS && table[a].KEYS[i] != 0; ++i)
      for (size_t b = a; b < N; ++b)
        for (int j = b == a ? i + 1 : 0; j < MAXROWKEYS && table[b].KEYS[j] != 0; ++j)
          if (table[a].KEYS[i] == table[b].KEYS[j]) return false;
  return true;
}
