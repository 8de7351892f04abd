#pragma once
// Holds the signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT) while an object
// lives: one that arrives meanwhile is delivered, and acted on as usual, when it ends. A save
// runs under one, so that closing the terminal or a kill never stops it half-way. On Windows
// the same holds for Ctrl+C and Ctrl+Break (signal_hold_win32.cpp). Holds nest; the
// outermost one releases.
namespace console {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
};

// Ignores one signal while an object lives and gives it back its handling when it ends, so
// that a write past the file-size limit (SIGXFSZ) or into a pipe whose reader quit (SIGPIPE)
// fails with an error that can be reported instead of ending the program. POSIX systems
// only: Windows has neither signal, and there a failed write is always an error.
class SignalIgnore {
 public:
  explicit SignalIgnore(int signal);
  ~SignalIgnore();
  SignalIgnore(const SignalIgnore&) = delete;
  SignalIgnore& operator=(const SignalIgnore&) = delete;

 private:
  int signal_;
  void* previous_;  // the system's record of the handling it replaced
};

}  // namespace console
