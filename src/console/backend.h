#pragma once
// Where keys come from and where the screen goes: the terminal in the program, a key
// script in tests (tests/support/scripted_backend.h).
#include <exception>

#include "console/screen.h"

namespace console {

class Backend {
 public:
  virtual ~Backend() = default;
  // Presents the screen, then waits for and returns one key byte (0..255). A paste is
  // not typing: here it is dropped whole.
  virtual int readByte(const Screen& screen) = 0;
  // The same for a field being typed into, where a paste arrives as its printable bytes,
  // one per read.
  virtual int readFieldByte(const Screen& screen) { return readByte(screen); }
  // The same for a screen that takes the mouse: a mouse event arrives as an extended key,
  // 0 and then keys::MOUSE, with the event in MOUSEEVENT. The other reads drop the mouse.
  virtual int readEventByte(const Screen& screen) { return readByte(screen); }
  // The list screen's read: keys and the mouse as readEventByte, or keys::RESIZED when the
  // terminal's size changed before a key came (the list lays itself out again; every other
  // wait just shows the screen again).
  virtual int readByteOrResize(const Screen& screen) { return readEventByte(screen); }
  // The rows the terminal shows now, or 0 where there is no terminal to ask.
  virtual int terminalRows() { return 0; }
  // Presents the screen and returns a key byte that arrives within milliseconds, or -1
  // (a backend without a clock of its own has none to give).
  virtual int readByteWithin(const Screen& /*screen*/, int /*milliseconds*/) { return -1; }
  // Presents the screen now, without waiting (a message shown before slow work).
  virtual void show(const Screen& /*screen*/) {}
  // The text mode changed (MINROWS to MAXROWS rows).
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
