// The Windows console backend: the screen model is presented in a console screen buffer of
// its own, written with WriteConsoleOutputW row run by row run, and console key events
// become PC key bytes. The user's screen buffer and input mode come back on every way out
// (normal end, exit(), Ctrl+C, Ctrl+Break, closing the window, a crash).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/backend.h"
#include "console/cp437.h"
#include "console/idle_work.h"
#include "console/key_events.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "console/options.h"
#include "console/palette.h"
#include "console/presented_rows.h"
#include "console/screen.h"
#include "console/terminal/terminal.h"

namespace console {

namespace {

enum class State { IDLE, ACTIVE, ENDED };

State state = State::IDLE;
HANDLE input = INVALID_HANDLE_VALUE;
HANDLE userBuffer = INVALID_HANDLE_VALUE;  // the console's screen buffer as the user had it
HANDLE buffer = INVALID_HANDLE_VALUE;      // ours
DWORD userInputMode = 0;
// Set while our buffer is shown; the control handler runs on a thread of its own.
std::atomic<bool> active{false};
bool monochrome = false;

PresentedRows presented;
int bufferRows = 0;    // screen rows the buffer was last sized for; 0: size it again
int bufferLines = 25;  // the buffer's rows: the screen's, or fewer where the console has fewer
int viewTop = 0;       // first screen row (0-based) in the buffer
int cursorState = -1;  // what the cursor was last set to: -1 unknown, 0 hidden, 1 shown
int consoleRows = 0;   // the rows the console's window has, as the list lays itself out; 0: not asked yet

// Bytes of keys read but not yet returned: the second byte of an extended key, repeats.
int pending[16];
int pendingCount = 0, pendingFirst = 0;
uint32_t mouseButtons = 0;  // the mouse buttons held at the last mouse event

void push(int b) {
  if (pendingCount < static_cast<int>(std::size(pending))) {
    pending[(pendingFirst + pendingCount) % std::size(pending)] = b;
    ++pendingCount;
  }
}

int pop() {
  const int b = pending[pendingFirst];
  pendingFirst = (pendingFirst + 1) % static_cast<int>(std::size(pending));
  --pendingCount;
  return b;
}

// The height of the user's window: the list is laid out before the first key read takes the
// console, and our own buffer's window is the size we gave it.
int userWindowRows() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  return info.srWindow.Bottom - info.srWindow.Top + 1;
}

[[noreturn]] void failStart(const char* message) {
  ERRORLINE(message);
  std::exit(1);
}

void giveBack() {
  if (!active.exchange(false)) return;
  SetConsoleActiveScreenBuffer(userBuffer);
  // With the extended flags the console takes Quick Edit from the mode as the user had it.
  SetConsoleMode(input, userInputMode | ENABLE_EXTENDED_FLAGS);
}

BOOL WINAPI onControlEvent(DWORD type) {
  // Ctrl+C is a key that does nothing, as in a terminal in raw mode; the console sends it
  // as an event only where input is processed anyway (Wine's console in a terminal, where
  // it is the terminal's interrupt). Ending there would lose the unsaved edits.
  if (type == CTRL_C_EVENT) return TRUE;
  giveBack();
  return FALSE;  // the next handler, in the end the system's, ends the process
}

LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
  giveBack();
  return EXCEPTION_CONTINUE_SEARCH;
}

void onAbort(int sig) {
  giveBack();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void show() {
  // No line input, echo or processed input: Ctrl+C is a key, as in a raw terminal. The
  // mouse comes as events; Quick Edit, which would take it for selecting text, is off.
  SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleActiveScreenBuffer(buffer);
  active = true;
  state = State::ACTIVE;
  presented.invalidate();
  bufferRows = 0;
  cursorState = -1;
}

void start() {
  input = GetStdHandle(STD_INPUT_HANDLE);
  userBuffer = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(input, &userInputMode) || !GetConsoleScreenBufferInfo(userBuffer, &info))
    failStart("The editor needs a terminal for its input and output");
  buffer = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) failStart("Couldn't make a screen buffer in the console");
  const char* noColor = std::getenv("NO_COLOR");
  monochrome = noColourRequested(noColor);
  show();
}

void takeConsole() {
  if (state == State::IDLE)
    start();
  else if (state == State::ENDED)
    show();
}

// The buffer gets the screen's 80 columns and as many of its rows as the console can show
// (Wine's console in a terminal draws the whole buffer, whatever its window); with fewer,
// the backend shows the part of the screen that holds the row in focus. The window must fit
// inside the buffer at every step, so it goes to the top and shrinks first.
void sizeBuffer(int rows) {
  const COORD largest = GetLargestConsoleWindowSize(buffer);
  const int lines = largest.Y > 0 ? std::min<int>(largest.Y, rows) : rows;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(buffer, &info) && (info.dwSize.X != COLUMNS || info.dwSize.Y != lines)) {
    const int width = std::min(info.srWindow.Right - info.srWindow.Left + 1, COLUMNS);
    const int height = std::min(info.srWindow.Bottom - info.srWindow.Top + 1, lines);
    SMALL_RECT fits{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
    SetConsoleWindowInfo(buffer, TRUE, &fits);
    SetConsoleScreenBufferSize(buffer, COORD{static_cast<SHORT>(COLUMNS), static_cast<SHORT>(lines)});
  }
  const int cols = largest.X > 0 ? std::min<int>(largest.X, COLUMNS) : COLUMNS;
  SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(lines - 1)};
  SetConsoleWindowInfo(buffer, TRUE, &window);
  bufferRows = rows;
  bufferLines = lines;
  presented.invalidate();
}

void writeRows(int first, int count, const Cell (*cells)[COLUMNS]) {
  CHAR_INFO out[MAXROWS * COLUMNS];
  for (int y = 0; y < count; ++y)
    for (int x = 0; x < COLUMNS; ++x) {
      CHAR_INFO& o = out[y * COLUMNS + x];
      o.Char.UnicodeChar = static_cast<WCHAR>(cp437Glyph(cells[y][x].ch));
      o.Attributes = consoleAttributes(cells[y][x].attr, monochrome);
      if (cells[y][x].underline) o.Attributes |= CONSOLEUNDERSCORE;
    }
  SMALL_RECT region{0, static_cast<SHORT>(first), static_cast<SHORT>(COLUMNS - 1),
                    static_cast<SHORT>(first + count - 1)};
  WriteConsoleOutputW(buffer, out, COORD{static_cast<SHORT>(COLUMNS), static_cast<SHORT>(count)}, COORD{0, 0},
                      &region);
}

void present(const Screen& screen) {
  if (bufferRows != screen.rows()) sizeBuffer(screen.rows());
  const int keep = screen.cursorShown() ? screen.cursorRow() : screen.focusRow();
  viewTop = viewTopFor(keep, screen.rows(), bufferLines, viewTop);
  presented.present(screen, viewTop, bufferLines, writeRows);
  const int cursorY = screen.cursorRow() - 1 - viewTop, cursorX = screen.cursorCol() - 1;
  const bool shown = screen.cursorShown() && cursorX >= 0 && cursorX < COLUMNS && cursorY >= 0 &&
                     cursorY < bufferLines;
  if (shown) SetConsoleCursorPosition(buffer, COORD{static_cast<SHORT>(cursorX), static_cast<SHORT>(cursorY)});
  if (cursorState != (shown ? 1 : 0)) {
    // The normal underline cursor, or none.
    CONSOLE_CURSOR_INFO cursor{15, shown ? TRUE : FALSE};
    SetConsoleCursorInfo(buffer, &cursor);
    cursorState = shown ? 1 : 0;
  }
}

// The console's mouse event as the event at its cell of the screen model (the buffer shows
// the model's rows from viewTop); false for none, or one outside the model.
bool modelEvent(const MOUSE_EVENT_RECORD& m, MouseEvent* out) {
  const ConsoleMouseEvent e{m.dwButtonState, m.dwEventFlags, m.dwMousePosition.X, m.dwMousePosition.Y};
  if (!consoleMouseEvent(e, &mouseButtons, out)) return false;
  if (out->column > COLUMNS || out->row > bufferLines) return false;
  out->row = static_cast<int16_t>(out->row + viewTop);
  return true;
}

// Reads console events until one is a key of the program (with events, or a mouse event),
// or until the time is up (-1); INFINITE waits for good. The screen is presented before
// each wait. With resizes, a change of the window's size ends the wait as keys::RESIZED.
int nextByte(const Screen& screen, DWORD milliseconds, bool resizes = false, bool events = false) {
  if (pendingCount > 0) return pop();
  takeConsole();
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  int failures = 0;
  for (;;) {
    present(screen);
    if (milliseconds != INFINITE) {
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline || WaitForSingleObject(input, static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0)
        return -1;
    }
    // Nothing typed ahead: the program's own work (the journal) is done now, after the
    // screen is up to date and before the wait.
    DWORD waiting = 0;
    if (milliseconds == INFINITE && GetNumberOfConsoleInputEvents(input, &waiting) && waiting == 0 && runIdleWork())
      present(screen);
    INPUT_RECORD record;
    DWORD got = 0;
    if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0) {
      // The console is gone: there is no one left to ask.
      if (++failures >= 100) {
        restoreTerminal();
        ERRORLINE("The terminal was closed");
        std::exit(1);
      }
      continue;
    }
    failures = 0;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // The window changed: the buffer gets the screen's size back and all of it again; the
      // list takes the new height (a size that is the buffer's own came from sizeBuffer).
      const int rows = record.Event.WindowBufferSizeEvent.dwSize.Y;
      if (rows > 0 && rows != bufferLines) consoleRows = rows;
      bufferRows = 0;
      if (resizes) return keys::RESIZED;
      continue;
    }
    if (record.EventType == MOUSE_EVENT) {
      MouseEvent event;
      // Every mouse event is taken, so that the buttons held are known when one is wanted.
      if (!modelEvent(record.Event.MouseEvent, &event) || !events) continue;
      MOUSEEVENT = event;
      push(keys::MOUSE);
      return keys::EXTENDED;
    }
    if (record.EventType != KEY_EVENT) continue;  // focus and menu events
    const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
    ConsoleKeyEvent event;
    event.down = k.bKeyDown;
    event.virtualKey = k.wVirtualKeyCode;
    event.scanCode = k.wVirtualScanCode;
    event.character = k.uChar.UnicodeChar;
    event.modifiers = k.dwControlKeyState;
    int bytes[2];
    const int n = consoleKeyBytes(event, bytes);
    if (n == 0) continue;
    // A key held down may come as one event with a repeat count.
    const int repeats = std::clamp<int>(k.wRepeatCount, 1, 4);
    for (int r = 0; r < repeats; ++r)
      for (int i = 0; i < n; ++i) push(bytes[i]);
    return pop();
  }
}

class ConsoleBackend : public Backend {
 public:
  int readByte(const Screen& screen) override { return nextByte(screen, INFINITE); }
  int readEventByte(const Screen& screen) override { return nextByte(screen, INFINITE, false, true); }

  int readByteOrResize(const Screen& screen) override { return nextByte(screen, INFINITE, true, true); }

  int terminalRows() override {
    if (consoleRows == 0) consoleRows = userWindowRows();
    return consoleRows;
  }

  int readByteWithin(const Screen& screen, int milliseconds) override {
    return nextByte(screen, static_cast<DWORD>(std::max(milliseconds, 0)));
  }

  void show(const Screen& screen) override {
    takeConsole();
    present(screen);
  }

  void modeChanged(int /*rows*/) override { bufferRows = 0; }

  void shutdown() override {
    // A console that draws into a terminal (Wine's) does not draw the user's buffer again
    // when it comes back: the last frame (blank at a normal end) goes out first, so that no
    // stale screen stays around the text printed after.
    if (state == State::ACTIVE) present(screen());
    restoreTerminal();
  }
};

ConsoleBackend consoleBackend;

}  // namespace

void restoreTerminal() {
  pendingCount = 0;
  if (state != State::ACTIVE) return;
  giveBack();
  state = State::ENDED;
}

TerminalSession::TerminalSession() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit(restoreTerminal);
  }
  SetConsoleCtrlHandler(onControlEvent, TRUE);
  SetUnhandledExceptionFilter(onCrash);
  std::signal(SIGABRT, onAbort);
  setBackend(&consoleBackend);
}

TerminalSession::~TerminalSession() {
  restoreTerminal();
  setBackend(nullptr);
  SetConsoleCtrlHandler(onControlEvent, FALSE);
  if (buffer != INVALID_HANDLE_VALUE) {
    CloseHandle(buffer);
    buffer = INVALID_HANDLE_VALUE;
    state = State::IDLE;
  }
}

}  // namespace console
