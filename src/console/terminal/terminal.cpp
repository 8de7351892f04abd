// The terminal backend: presents the screen model with ncursesw and turns terminal keys
// into PC key bytes. The terminal is taken over at the first key read and given back on
// every way out (normal end, exit(), fatal and terminating signals).
#include "console/terminal/terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/backend.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/palette.h"
#include "console/screen.h"

// Last, so that its macros (clear, move, refresh, ...) meet none of our declarations.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace console {

namespace {

enum class State { IDLE, ACTIVE, SUSPENDED, ENDED };

State state = State::IDLE;
SCREEN* session = nullptr;
bool utf8 = false;
ColourMode colourMode = ColourMode::MONOCHROME;
short pairs[16][16];  // curses colour pair of (foreground, background); 0: not made yet
int nextPair = 1;

int pendingByte = -1;  // second byte of an extended key
int viewTop = 0;       // first model row shown when the terminal has fewer lines
int cursorState = -1;  // what curs_set was last told
bool repaint = true;   // present even if the model did not change
uint64_t presentedGeneration = 0;

// What the signal handlers may touch: the terminal state saved before ncurses started and
// a reset string precomputed from terminfo, kept in two buffers so that a rebuild (after a
// resize) never hands a handler a half-written one.
struct termios savedTermios;
volatile sig_atomic_t haveTermios = 0;
volatile sig_atomic_t cursesActive = 0;
char resetStrings[2][512];
size_t resetLengths[2];
volatile sig_atomic_t resetIndex = 0;

// Signals that end the program without a fault: from the shell and from kill (Quit too),
// and from the CPU-time and file-size limits.
constexpr int TERMINATING[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGXCPU, SIGXFSZ};
constexpr int FATAL[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousActions[NSIG];
bool handlersInstalled = false;
struct sigaction originalTstp;

void restoreFromSignal() {
  if (!cursesActive) return;
  cursesActive = 0;
  int i = resetIndex;
  ssize_t written = write(STDOUT_FILENO, resetStrings[i], resetLengths[i]);
  (void)written;
  if (haveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
}

void onTerminatingSignal(int sig) {
  restoreFromSignal();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns: the process ends by this signal
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  restoreFromSignal();
  sigaction(sig, &previousActions[sig], nullptr);
  // A fault repeats when the handler returns, now reaching the previous handler (the
  // default, or a sanitizer's report); a sent signal is sent again.
  if (!info || info->si_code <= 0) raise(sig);
}

void installHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  for (int sig : TERMINATING) {
    struct sigaction action {};
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, nullptr, &previousActions[sig]);
    if (previousActions[sig].sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    sigaction(sig, &action, nullptr);
  }
  for (int sig : FATAL) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, &previousActions[sig]);
  }
  sigaction(SIGTSTP, nullptr, &originalTstp);
}

void removeHandlers() {
  if (!handlersInstalled) return;
  handlersInstalled = false;
  for (int sig : TERMINATING) sigaction(sig, &previousActions[sig], nullptr);
  for (int sig : FATAL) sigaction(sig, &previousActions[sig], nullptr);
}

const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value && value != reinterpret_cast<const char*>(-1) ? value : "";
}

// What endwin sends: plain attributes, the normal cursor, keypad off, the cursor to the
// bottom line, the shell's screen back.
void buildResetString() {
  std::string s;
  s += capability("sgr0");
  s += capability("cnorm");
  s += capability("rmkx");
  const char* cup = capability("cup");
  if (*cup) {
    const char* moved = tiparm(cup, std::max(LINES - 1, 0), 0);
    if (moved) s += moved;
  }
  s += capability("rmcup");
  int next = 1 - resetIndex;
  size_t n = std::min(s.size(), sizeof resetStrings[next]);
  memcpy(resetStrings[next], s.data(), n);
  resetLengths[next] = n;
  resetIndex = next;
}

[[noreturn]] void failStart(const std::string& message) {
  fprintf(stderr, "%s\n", message.c_str());
  exit(1);
}

// Sequences that terminals (and tmux or screen) send for these keys although the terminfo
// entry of TERM names another; unknown, they would arrive as Esc and stray letters.
void defineKeyVariants() {
  static const struct {
    const char* sequence;
    int key;
  } variants[] = {
      {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[F", KEY_END},    {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
      {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
      {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
      {"\033[15~", KEY_F(5)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},
      {"\033[[D", KEY_F(4)},  {"\033[[E", KEY_F(5)},  {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)},
      {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)},
  };
  for (const auto& v : variants)
    if (key_defined(v.sequence) == 0) define_key(v.sequence, v.key);
}

void start() {
  setlocale(LC_ALL, "");
  utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    failStart("The editor needs a terminal for its input and output");
  if (tcgetattr(STDIN_FILENO, &savedTermios) == 0) haveTermios = 1;
  session = newterm(nullptr, stdout, stdin);
  if (!session) {
    const char* term = getenv("TERM");
    failStart(std::string("Couldn't use the terminal type '") + (term ? term : "") + "'");
  }
  set_term(session);
  buildResetString();
  state = State::ACTIVE;
  cursesActive = 1;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  defineKeyVariants();
  set_escdelay(25);
  curs_set(0);
  cursorState = 0;

  colourMode = ColourMode::MONOCHROME;
  if (has_colors() && !noColourRequested(getenv("NO_COLOR")) && start_color() == OK)
    colourMode = COLORS >= 16 ? ColourMode::COLOURS16 : ColourMode::COLOURS8;
  memset(pairs, 0, sizeof pairs);
  nextPair = 1;

  repaint = true;
}

// Takes the terminal (again) before a key read.
void takeTerminal() {
  if (state == State::IDLE) {
    start();
  } else if (state == State::ENDED || state == State::SUSPENDED) {
    // The next refresh goes back into program mode; the whole screen is sent again.
    reset_prog_mode();
    clearok(curscr, TRUE);
    state = State::ACTIVE;
    cursesActive = 1;
    repaint = true;
    cursorState = -1;
  }
}

short pairFor(int foreground, int background) {
  short& pair = pairs[foreground & 15][background & 15];
  if (pair == 0 && nextPair < COLOR_PAIRS && nextPair < 32767) {
    if (init_pair(static_cast<short>(nextPair), static_cast<short>(foreground),
                  static_cast<short>(background)) == OK)
      pair = static_cast<short>(nextPair++);
  }
  return pair;
}

void toCurses(Cell cell, cchar_t* out) {
  char32_t glyph = cp437Glyph(cell.ch);
  if (!utf8 && glyph >= 128) glyph = '?';
  wchar_t text[2] = {static_cast<wchar_t>(glyph), 0};
  CellStyle style = styleFor(cell.attr, colourMode);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.dim) attrs |= A_DIM;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.underline) attrs |= A_UNDERLINE;
  short pair = colourMode == ColourMode::MONOCHROME ? 0 : pairFor(style.foreground, style.background);
  setcchar(out, text, attrs, pair, nullptr);
}

// Copies the model into ncurses and refreshes once; ncurses sends only what changed.
void present(const Screen& screen) {
  const int lines = std::max(LINES, 1), cols = std::max(COLS, 1);
  const int rows = screen.rows();
  const int keep = screen.cursorShown() ? screen.cursorRow() : screen.focusRow();

  int top = viewTop;
  if (lines >= rows) {
    top = 0;
  } else {
    // The top of the screen (titles, messages) whenever the row fits there, else the
    // least scrolling that keeps it in view.
    if (keep >= 1 && keep <= lines) {
      top = 0;
    } else if (keep > lines && keep <= rows) {
      if (keep < top + 1) top = keep - 1;
      if (keep > top + lines) top = keep - lines;
    }
    top = std::clamp(top, 0, rows - lines);
  }
  if (top != viewTop) repaint = true;
  viewTop = top;

  const int shownRows = std::min(lines, rows), shownCols = std::min(cols, COLUMNS);
  if (repaint || screen.generation() != presentedGeneration) {
    for (int y = 0; y < shownRows; ++y) {
      cchar_t line[COLUMNS];
      for (int x = 0; x < shownCols; ++x) toCurses(screen.cell(x + 1, top + y + 1), &line[x]);
      mvadd_wchnstr(y, 0, line, shownCols);
      if (cols > COLUMNS) {
        move(y, COLUMNS);
        clrtoeol();
      }
    }
    if (lines > rows) {
      move(rows, 0);
      clrtobot();
    }
    presentedGeneration = screen.generation();
    repaint = false;
  }

  const int cursorY = screen.cursorRow() - 1 - top, cursorX = screen.cursorCol() - 1;
  const bool cursorInView = screen.cursorShown() && cursorY >= 0 && cursorY < shownRows &&
                            cursorX >= 0 && cursorX < shownCols;
  if (cursorInView) move(cursorY, cursorX);
  if (cursorState != (cursorInView ? 1 : 0)) {
    curs_set(cursorInView ? 1 : 0);
    cursorState = cursorInView ? 1 : 0;
  }
  refresh();
}

// Ctrl-Z: the shell gets the terminal until the job is continued; then the screen is sent
// again whole.
void suspend() {
  if (originalTstp.sa_handler == SIG_IGN) return;  // no job control
  struct sigaction byDefault {}, current;
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(SIGTSTP, &byDefault, &current);
  endwin();
  cursesActive = 0;
  state = State::SUSPENDED;
  raise(SIGTSTP);
  sigaction(SIGTSTP, &current, nullptr);
  takeTerminal();
}

// The PC scan code of a curses function key, or 0 for keys the program does not know.
int scanCode(wint_t key) {
  switch (key) {
    case KEY_UP: return keys::UP;
    case KEY_DOWN: return keys::DOWN;
    case KEY_LEFT: return keys::LEFT;
    case KEY_RIGHT: return keys::RIGHT;
    case KEY_HOME: case KEY_A1: case KEY_FIND: return keys::HOME;
    case KEY_END: case KEY_C1: case KEY_SELECT: return keys::END;
    case KEY_PPAGE: case KEY_A3: return keys::PGUP;
    case KEY_NPAGE: case KEY_C3: return keys::PGDN;
    case KEY_IC: return keys::INS;
    case KEY_DC: return keys::DEL;
    default: break;
  }
  if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10)))
    return keys::F1 + static_cast<int>(key - KEY_F(1));
  return 0;
}

// The key byte of a typed character, or -1 when it is none.
int keyByte(wint_t c) {
  if (c == '\r' || c == '\n') return keys::ENTER;
  if (c == 127 || c == 8) return keys::BACKSPACE;
  if (c == 0) return -1;  // a lone 0 would read as the start of an extended key
  if (c < 128) return static_cast<int>(c);
  return cp437Byte(static_cast<char32_t>(c));
}

class TerminalBackend : public Backend {
 public:
  int readByte(const Screen& screen) override {
    if (pendingByte >= 0) {
      int b = pendingByte;
      pendingByte = -1;
      return b;
    }
    takeTerminal();
    int failures = 0;
    for (;;) {
      present(screen);
      wint_t key = 0;
      errno = 0;
      int kind = get_wch(&key);
      if (kind == ERR) {
        if (errno == EINTR) continue;
        // The terminal is gone (end of input): there is no one left to ask.
        if (++failures >= 100) {
          restoreTerminal();
          fprintf(stderr, "The terminal was closed\n");
          exit(1);
        }
        continue;
      }
      failures = 0;
      if (kind == KEY_CODE_YES) {
        if (key == KEY_RESIZE) {
          buildResetString();
          repaint = true;
          continue;
        }
        if (key == KEY_ENTER) return keys::ENTER;
        if (key == KEY_BACKSPACE) return keys::BACKSPACE;
        int scan = scanCode(key);
        if (scan == 0) continue;
        pendingByte = scan;
        return keys::EXTENDED;
      }
      if (key == 26) {
        suspend();
        continue;
      }
      int b = keyByte(key);
      if (b >= 0) return b;
    }
  }

  void modeChanged(int /*rows*/) override {
    viewTop = 0;
    repaint = true;
  }

  void shutdown() override { restoreTerminal(); }
};

TerminalBackend terminalBackend;

}  // namespace

void restoreTerminal() {
  pendingByte = -1;
  if (state != State::ACTIVE) return;
  endwin();
  cursesActive = 0;
  state = State::ENDED;
}

TerminalSession::TerminalSession() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    atexit(restoreTerminal);
  }
  installHandlers();
  setBackend(&terminalBackend);
}

TerminalSession::~TerminalSession() {
  restoreTerminal();
  setBackend(nullptr);
  if (session) {
    delscreen(session);
    session = nullptr;
    state = State::IDLE;
  }
  removeHandlers();
}

}  // namespace console
