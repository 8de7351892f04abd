// Windows: Ctrl+C and Ctrl+Break that arrive during the hold are kept, and end the program
// (as they would have) when it is released. Closing the window cannot be held: Windows ends
// the process a few seconds after asking.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "console/signal_hold.h"

namespace console {

namespace {

int depth = 0;
std::atomic<bool> interrupted{false};

BOOL WINAPI keepInterrupt(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}

}  // namespace

SignalHold::SignalHold() {
  if (depth++ > 0) return;
  interrupted = false;
  SetConsoleCtrlHandler(keepInterrupt, TRUE);  // called before the handlers installed earlier
}

SignalHold::~SignalHold() {
  if (--depth > 0) return;
  SetConsoleCtrlHandler(keepInterrupt, FALSE);
  // The way Windows ends a program on Ctrl+C; exit() runs the handlers that give the
  // console back.
  if (interrupted) std::exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
}

}  // namespace console
