#pragma once
// Where keys come from and where the screen goes: the terminal in the program, a key
// script in tests (tests/support/scripted_backend.h).
#include <exception>

#include "console/screen.h"

namespace console {

class Backend {
 public:
  virtual ~Backend() = default;
  // Presents the screen, then waits for and returns one key byte (0..255).
  virtual int readByte(const Screen& screen) = 0;
  // The text mode changed (25 or 50 rows).
  virtual void modeChanged(int /*rows*/) {}
  // The program is ending: give the terminal back (idempotent).
  virtual void shutdown() {}
};

// Installs the backend used by every key read; nullptr restores the default,
// which has no keys (each read throws ScriptEnded).
void setBackend(Backend* backend);
Backend& backend();

// Thrown when a script runs out of keys, so a test can never hang.
struct ScriptEnded : std::exception {
  const char* what() const noexcept override { return "key script ended"; }
};

}  // namespace console
