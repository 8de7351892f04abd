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

}  // namespace console
