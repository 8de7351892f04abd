// The terminal backend: presents the screen model with ncursesw and turns terminal keys
// into PC key bytes. The terminal is taken over at the first key read and given back on
// every way out (normal end, exit(), fatal and terminating signals).
#include "console/terminal/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/cp437.h"
#include "console/idle_work.h"
#include "console/key_reader.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "console/options.h"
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

int pendingByte = -1;      // second byte of an extended key
std::string pendingPaste;  // pasted bytes not yet read by the field they were pasted into
volatile sig_atomic_t sizeChanged = 0;  // set by SIGWINCH; handled at the next key read
struct sigaction previousWinch;

// The terminal's modes while the program has it: bracketed paste (the terminal marks a
// paste, so that it is never taken for typing) and the mouse (press and release reports,
// in the SGR form, which has no limit on the column and row). Terminals without them
// ignore the requests.
constexpr const char* MODESON = "\033[?2004h\033[?1000h\033[?1006h";
constexpr const char* MODESOFF = "\033[?1006l\033[?1000l\033[?2004l";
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

// What endwin sends, and the paste and mouse modes off: plain attributes, the normal
// cursor, keypad off, the cursor to the bottom line, the shell's screen back.
void buildResetString() {
  std::string s = MODESOFF;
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
  ERRORLINE(message);
  exit(1);
}

void onWindowChange(int) { sizeChanged = 1; }

// A terminal that cannot place the cursor or clear the screen would show nothing of the
// program while its keys still act: it is refused before anything is drawn.
bool canAddressScreen() { return *capability("cup") && *capability("clear"); }

void writeControl(const char* s) {
  putp(s);
  fflush(stdout);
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
  if (!canAddressScreen()) {
    endwin();
    delscreen(session);
    session = nullptr;
    const char* term = getenv("TERM");
    failStart(std::string("Couldn't use the terminal type '") + (term ? term : "") +
              "': it can't move the cursor or clear the screen");
  }
  buildResetString();
  state = State::ACTIVE;
  cursesActive = 1;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Keys are read and parsed here, not by curses (see key_reader.h); every refresh is
  // finished even while keys are waiting.
  keypad(stdscr, FALSE);
  typeahead(-1);
  {
    struct sigaction action {};
    action.sa_handler = onWindowChange;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, &previousWinch);
  }
  writeControl(MODESON);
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
    writeControl(MODESON);
    sizeChanged = 1;  // the window may have changed while the shell had it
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
  if (style.underline || cell.underline) attrs |= A_UNDERLINE;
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
  writeControl(MODESOFF);
  endwin();
  cursesActive = 0;
  state = State::SUSPENDED;
  raise(SIGTSTP);
  sigaction(SIGTSTP, &current, nullptr);
  takeTerminal();
}

[[noreturn]] void terminalClosed() {
  restoreTerminal();
  ERRORLINE("The terminal was closed");
  exit(1);
}

// Takes the new size of the window after SIGWINCH.
void takeNewSize() {
  sizeChanged = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  buildResetString();
  repaint = true;
}

// The terminal's bytes, read from standard input in raw mode.
class TerminalBytes : public ByteSource {
 public:
  // Whether a byte is there within timeoutMs (one already read ahead counts).
  bool arrives(int timeoutMs) {
    if (start_ < end_) return true;
    struct pollfd input {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, timeoutMs);
    return ready > 0;
  }

  int next(int timeoutMs) override {
    if (start_ < end_) return buffer_[start_++];
    for (;;) {
      if (sizeChanged) {
        takeNewSize();
        // Only a wait between keys is interrupted: within a key its rest is still awaited.
        if (timeoutMs < 0) return RESIZED;
      }
      struct pollfd input {STDIN_FILENO, POLLIN, 0};
      int ready = poll(&input, 1, timeoutMs);
      if (ready < 0) {
        if (errno == EINTR) continue;  // a signal (a resize): the wait is started again
        terminalClosed();
      }
      if (ready == 0) return NO_BYTE;
      ssize_t n = read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (n > 0) {
        start_ = 1;
        end_ = static_cast<size_t>(n);
        return buffer_[0];
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      terminalClosed();  // end of input: there is no one left to ask
    }
  }

 private:
  unsigned char buffer_[512];
  size_t start_ = 0, end_ = 0;
};

TerminalBytes terminalBytes;

class TerminalBackend : public Backend {
 public:
  int readByte(const Screen& screen) override {
    pendingPaste.clear();  // a paste is typing only for the field it was pasted into
    return readKeyByte(screen, false, false, false);
  }

  int readEventByte(const Screen& screen) override {
    pendingPaste.clear();
    return readKeyByte(screen, false, false, true);
  }

  int readByteOrResize(const Screen& screen) override {
    pendingPaste.clear();
    return readKeyByte(screen, false, true, true);
  }

  // Asked of the terminal itself: the list is laid out before the first key read takes it.
  int terminalRows() override {
    struct winsize size {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
    return state == State::ACTIVE ? LINES : 0;
  }

  int readFieldByte(const Screen& screen) override {
    if (!pendingPaste.empty()) {
      int b = static_cast<unsigned char>(pendingPaste.front());
      pendingPaste.erase(0, 1);
      return b;
    }
    return readKeyByte(screen, true, false, false);
  }

  // A wait with the keyboard live (printing): one whole key that begins within the time,
  // or -1. Ignored keys and pastes do not end the wait.
  int readByteWithin(const Screen& screen, int milliseconds) override {
    if (pendingByte >= 0) return takePendingByte();
    KeyReader& reader = takeReader();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      present(screen);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return -1;
      if (sizeChanged) {
        takeNewSize();
        continue;
      }
      if (!reader.holdsByte() && !terminalBytes.arrives(static_cast<int>(left.count()))) continue;
      Key key = reader.read(terminalBytes);
      if (key.kind == Key::Kind::BYTE && key.code != 26) return key.code;
      if (key.kind == Key::Kind::EXTENDED) {
        pendingByte = key.code;
        return keys::EXTENDED;
      }
    }
  }

  void show(const Screen& screen) override {
    if (state == State::ACTIVE) present(screen);
  }

  void modeChanged(int /*rows*/) override {
    viewTop = 0;
    repaint = true;
  }

  void shutdown() override { restoreTerminal(); }

 private:
  static int takePendingByte() {
    int b = pendingByte;
    pendingByte = -1;
    return b;
  }

  // The terminal, taken for a key read, and the reader of its keys.
  KeyReader& takeReader() {
    takeTerminal();
    if (!reader_) reader_.emplace(utf8);
    return *reader_;
  }

  // A report of the mouse as the event at its cell of the screen model: the terminal shows
  // the model's rows from viewTop, at most 80 columns of them. False outside the model.
  static bool modelEvent(const Key& key, int rows, MouseEvent* out) {
    if (!mouseEventOfReport(key.code, key.released, key.column, key.row, out)) return false;
    const int shownRows = std::min(std::max(LINES, 1), rows), shownCols = std::min(std::max(COLS, 1), COLUMNS);
    if (out->column > shownCols || out->row > shownRows) return false;
    out->row = static_cast<int16_t>(out->row + viewTop);
    return true;
  }

  int readKeyByte(const Screen& screen, bool field, bool resizes, bool events) {
    if (pendingByte >= 0) return takePendingByte();
    KeyReader& reader = takeReader();
    for (;;) {
      present(screen);
      // Nothing typed ahead: the program's own work (the journal) is done now, after the
      // screen is up to date and before the wait.
      if (!reader.holdsByte() && !terminalBytes.arrives(0) && runIdleWork()) present(screen);
      Key key = reader.read(terminalBytes);
      switch (key.kind) {
        case Key::Kind::BYTE:
          if (key.code == 26) {
            suspend();
            continue;
          }
          return key.code;
        case Key::Kind::EXTENDED:
          pendingByte = key.code;
          return keys::EXTENDED;
        case Key::Kind::PASTE:
          if (!field || key.text.empty()) continue;
          pendingPaste = key.text.substr(1);
          return static_cast<unsigned char>(key.text[0]);
        case Key::Kind::MOUSE: {
          MouseEvent event;
          if (!events || !modelEvent(key, screen.rows(), &event)) continue;
          MOUSEEVENT = event;
          pendingByte = keys::MOUSE;
          return keys::EXTENDED;
        }
        case Key::Kind::RESIZE:
          if (resizes) return keys::RESIZED;
          continue;
        case Key::Kind::IGNORED:
          continue;
      }
    }
  }

  std::optional<KeyReader> reader_;
};

TerminalBackend terminalBackend;

}  // namespace

void restoreTerminal() {
  pendingByte = -1;
  pendingPaste.clear();
  if (state != State::ACTIVE) return;
  writeControl(MODESOFF);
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
    sigaction(SIGWINCH, &previousWinch, nullptr);
    delscreen(session);
    session = nullptr;
    state = State::IDLE;
  }
  removeHandlers();
}

}  // namespace console
