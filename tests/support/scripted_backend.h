#pragma once
// Key scripts for tests and the fuzzer: a backend whose keys come from a queue.
#include <cstddef>
#include <deque>
#include <string_view>

#include "console/backend.h"
#include "console/mouse.h"

namespace console {

// Keys come from a queue; nothing is presented. An empty queue throws ScriptEnded.
class ScriptedBackend : public Backend {
 public:
  ScriptedBackend& keys(std::string_view bytes);  // ordinary keys, one byte each
  ScriptedBackend& key(int byte);
  ScriptedBackend& ext(int scanCode);             // an extended key: 0 then the scan code
  ScriptedBackend& paste(std::string_view bytes);  // a bracketed paste of these bytes (cp437)
  // A mouse event at a cell of the screen: only a read for events takes it, others drop it.
  ScriptedBackend& mouse(MouseAction action, int column, int row);
  ScriptedBackend& click(int column, int row) { return mouse(MouseAction::CLICK, column, row); }
  // The terminal takes this many rows, between the keys before and after.
  ScriptedBackend& resize(int rows);
  // The rows the terminal has now (0: none to ask, as without a terminal).
  void setTerminalRows(int rows) { rows_ = rows; }
  int terminalRows() override { return rows_; }
  int readByteOrResize(const Screen& screen) override;
  size_t pending() const { return queue_.size(); }
  size_t reads() const { return reads_; }
  int readByte(const Screen& screen) override;
  int readFieldByte(const Screen& screen) override;
  int readEventByte(const Screen& screen) override;
  int readByteWithin(const Screen& screen, int milliseconds) override;

 private:
  struct Entry {
    int byte;
    bool pasted;
    int rows = 0;  // set: a resize to this many rows, not a key
    bool mouse = false;
    MouseEvent event{};
  };
  bool takeResize();
  std::deque<Entry> queue_;
  size_t reads_ = 0;
  int rows_ = 0;
};

// Installs a ScriptedBackend for the lifetime of the object (tests).
class ScopedScript {
 public:
  ScopedScript() { setBackend(&script_); }
  ~ScopedScript() { setBackend(nullptr); }
  ScriptedBackend& operator*() { return script_; }
  ScriptedBackend* operator->() { return &script_; }

 private:
  ScriptedBackend script_;
};

}  // namespace console
