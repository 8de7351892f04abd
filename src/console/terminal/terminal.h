#pragma once
// The ncurses terminal backend. The terminal is taken over lazily, at the first key read,
// so a start that fails before the main loop never touches it.
namespace console {

class TerminalSession {
 public:
  TerminalSession();   // installs the terminal backend and the signal handlers
  ~TerminalSession();  // restores the terminal
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
};

// Restores the terminal now (idempotent); the exit paths call it before printing.
void restoreTerminal();

}  // namespace console
