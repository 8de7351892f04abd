#pragma once
// A scripted backend that also notes what the screen showed at each key read, so a test
// can check what the user saw while a routine waited.
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "support/scripted_backend.h"

namespace consoletest {

struct AtRead {
  std::string rows[4];  // rows 1 to 3 (index 0 unused)
  bool cursorShown;
  int cursorCol, cursorRow;
};

class RecordingBackend : public console::ScriptedBackend {
 public:
  RecordingBackend() { console::setBackend(this); }
  ~RecordingBackend() override { console::setBackend(nullptr); }

  int readByte(const console::Screen& s) override {
    AtRead r{{"", s.rowText(1), s.rowText(2), s.rowText(3)}, s.cursorShown(), s.cursorCol(),
             s.cursorRow()};
    seen.push_back(r);
    return ScriptedBackend::readByte(s);
  }
  void modeChanged(int rows) override { modes.push_back(rows); }

  std::vector<AtRead> seen;
  std::vector<int> modes;
};

}  // namespace consoletest
