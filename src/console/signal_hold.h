#pragma once
// Holds the signals that end the program (SIGTERM, SIGHUP, SIGINT, SIGQUIT) while an object
// lives: one that arrives meanwhile is delivered, and acted on as usual, when it ends. A save
// runs under one, so that closing the terminal or a kill never stops it half-way.
#include <csignal>

namespace console {

class SignalHold {
 public:
  SignalHold();
  ~SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t previous_;
};

// Ignores one signal while an object lives and gives it back its handling when it ends, so
// that a write past the file-size limit (SIGXFSZ) or into a pipe whose reader quit (SIGPIPE)
// fails with an error that can be reported instead of ending the program.
class SignalIgnore {
 public:
  explicit SignalIgnore(int signal);
  ~SignalIgnore();
  SignalIgnore(const SignalIgnore&) = delete;
  SignalIgnore& operator=(const SignalIgnore&) = delete;

 private:
  int signal_;
  struct sigaction previous_ {};
};

}  // namespace console
