// Console primitives over the screen model: colour, cursor, text mode, formatted output
// and the one key read every screen goes through.
#include "console/console.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "console/backend.h"
#include "console/formatted.h"
#include "console/help.h"
#include "console/key_table.h"
#include "console/key_wait.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/visible_text.h"

int16_t SCREENLINES = 21;
int16_t SCREENHEIGHT = FOLLOWTERMINAL;
uint8_t OLDFRONT = 7;
uint8_t OLDBACK = 0;
FILE* PRINTTERI = nullptr;
const char SPACE[78] = "                                                                             ";
char VARAUS[100];

int16_t LISTLINESFOR(int16_t height, int terminalRows) {
  constexpr int TITLEROWS = 4;  // two title rows, the status row, the header row
  int rows = console::MINROWS;
  if (height == TALLSCREEN)
    rows = terminalRows > console::MINROWS ? terminalRows : 50;
  else if (height == FOLLOWTERMINAL)
    rows = terminalRows;
  rows = std::clamp(rows, console::MINROWS, console::MAXROWS);
  return static_cast<int16_t>(rows - TITLEROWS);
}

bool FITSCREENLINES() {
  const int16_t lines = LISTLINESFOR(SCREENHEIGHT, console::backend().terminalRows());
  if (lines == SCREENLINES) return false;
  SCREENLINES = lines;
  return true;
}

void CLEARSCREEN(int16_t mode) {
  SETCOLOR(7, 0);
  console::screen().clear();
  int rows = 0;
  if (mode == -1)
    rows = SCREENLINES + 4;
  else if (mode == 0)
    rows = 25;
  else if (mode == 1)
    rows = 50;
  if (rows) {
    console::screen().reset(rows);
    console::backend().modeChanged(rows);
  }
  CURSOROFF();
  SETPOSITION(1, 1);
}

void SETPOSITION(int16_t column, int16_t row) { console::screen().setCursor(column, row); }

void SETCOLOR(int16_t foreground, int16_t background) {
  OLDFRONT = static_cast<uint8_t>(foreground);
  OLDBACK = static_cast<uint8_t>(background);
  console::screen().setAttr(static_cast<uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F)));
}

void CURSORON() { console::screen().showCursor(true); }
void CURSOROFF() { console::screen().showCursor(false); }

void CENTER(const char* text) {
  std::string_view t(text);
  // A text too wide for blanks on both sides is shown from its start, as much as a row holds.
  if (t.size() > 77) {
    console::screen().write(t.substr(0, console::COLUMNS));
    return;
  }
  std::string_view pad(SPACE, 38 - t.size() / 2);
  console::screen().write(pad);
  console::screen().write(t);
  console::screen().write(pad);
}

void BLANKROW(int16_t row) {
  SETPOSITION(1, row);
  console::screen().write(std::string(console::COLUMNS, ' '));
}

// Shown at once: a message often announces work that takes a while (a save, printing).
void MESSAGE(const char* text) {
  SETPOSITION(1, 1);
  CENTER(text);
  SETPOSITION(1, 2);
  CPUTS(SPACE);
  SHOWSCREEN();
}

// Row 3 is blanked whole (the status line reaches column 80, beyond SPACE), so that no
// status text stands beside the question.
void QUESTION(const char* text) {
  BLANKROW(3);
  MESSAGE(text);
}

// One key for a wait or a question: an extended key is read whole, so its scan code never
// reaches the next read, and it answers as 0 (neither Esc nor y).
static int ANSWERKEY() {
  int key = GETKEY();
  if (key == 0) GETKEY();
  return key;
}

void WAITKEY() {
  SETPOSITION(1, 2);
  CENTER("Press any key to continue");
  ANSWERKEY();
}

int16_t WAITMESSAGE(const char* text) {
  MESSAGE(text);
  SETPOSITION(1, 2);
  CENTER("Press any key to continue");
  return ANSWERKEY() == 27 ? 1 : 0;
}

namespace {

// What a question's keys work on: its answer, once given.
struct Question {
  int16_t answer = -1;
};

void yes(Question& q, int) { q.answer = 1; }
void no(Question& q, int) { q.answer = 0; }
void questionHelp(Question&, int);

namespace k = console::keys;

// The keys of a yes/no question, in the order of its help window.
constexpr KEYENTRY<Question> QUESTIONKEYS[] = {
    {{'y', 'Y'}, "y, Y", "yes", yes},
    {{OTHERKEYS}, "other keys", "no", no},
    {{EXTKEY(k::F1), '?'}, "F1, ?", "this help", questionHelp},  // and the question waits on
};
static_assert(KEYSUNIQUE(QUESTIONKEYS));

void questionHelp(Question& q, int) {
  SHOWHELP("Keys of a question", {}, HELPKEYSOF(QUESTIONKEYS, q));
}

}  // namespace

int16_t ASK(const char* text) {
  QUESTION(text);
  Question q;
  while (q.answer < 0) DISPATCHKEY(QUESTIONKEYS, q, READKEYCODE());
  return q.answer;
}

namespace {

// What the keys of a question of three work on: its answer once given (-2 until then), and
// what Esc does there.
struct ThreeAnswers {
  int16_t answer = -2;
  const char* escape = "";
};

void yesOfThree(ThreeAnswers& q, int) { q.answer = 1; }
void noOfThree(ThreeAnswers& q, int) { q.answer = 0; }
void escapeOfThree(ThreeAnswers& q, int) { q.answer = -1; }
const char* escapeText(const ThreeAnswers& q) { return q.escape; }
void threeHelp(ThreeAnswers&, int);

// The keys of a question of y, n and Esc (leaving with unsaved changes, the journal's offer),
// in the order of its help window. Other keys are not answers.
constexpr KEYENTRY<ThreeAnswers> THREEANSWERKEYS[] = {
    {{'y', 'Y'}, "y, Y", "yes", yesOfThree},
    {{'n', 'N'}, "n, N", "no", noOfThree},
    {{k::ESC}, "Esc", "", escapeOfThree, nullptr, nullptr, escapeText},
    {{EXTKEY(k::F1), '?'}, "F1, ?", "this help", threeHelp},  // and the question waits on
};
static_assert(KEYSUNIQUE(THREEANSWERKEYS));

void threeHelp(ThreeAnswers& q, int) {
  SHOWHELP("Keys of a question", {}, HELPKEYSOF(THREEANSWERKEYS, q));
}

}  // namespace

int16_t ANSWERTHREE(const char* escape) {
  ThreeAnswers q;
  q.escape = escape;
  while (q.answer == -2) DISPATCHKEY(THREEANSWERKEYS, q, READKEYCODE());
  return q.answer;
}

void PPRINT(const char* text) {
  if (!PRINTTERI) {
    console::screen().write(text);
    return;
  }
  // A name's control bytes would act on the terminal or printer the list reaches.
  const std::string t = console::visibleCp437(text);
  fwrite(t.data(), 1, t.size(), PRINTTERI);
  fputc('\n', PRINTTERI);
}

int GETKEY() {
  const int kept = console::takeKeptKey();  // typed while the program waited on a command
  return kept >= 0 ? kept : console::backend().readByte(console::screen());
}

int GETKEYORRESIZE() {
  const int kept = console::takeKeptKey();
  return kept >= 0 ? kept : console::backend().readByteOrResize(console::screen());
}

int GETFIELDKEY() {
  const int kept = console::takeKeptKey();
  return kept >= 0 ? kept : console::backend().readFieldByte(console::screen());
}

int GETEVENTKEY() {
  const int kept = console::takeKeptKey();
  return kept >= 0 ? kept : console::backend().readEventByte(console::screen());
}

void SHOWSCREEN() { console::backend().show(console::screen()); }

void ENDSCREEN() { console::backend().shutdown(); }

void CPUTS(const char* text) { console::screen().write(text); }

void CPRINTF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = VFORMATTED(format, args);
  va_end(args);
  console::screen().write(text);
}
