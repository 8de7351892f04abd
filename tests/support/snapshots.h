#pragma once
// A key script that also keeps the screen as it stood at every key read, so a test can
// compare what the user saw before and after a command.
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"

namespace fixture {

struct ScreenShot {
  int rows = 0, cursorCol = 0, cursorRow = 0;
  bool cursorShown = false;
  std::vector<console::Cell> cells;
  bool operator==(const ScreenShot&) const = default;
  std::string row(int r) const {  // the characters of row r (1-based)
    std::string text;
    for (int c = 0; c < console::COLUMNS; ++c)
      text += static_cast<char>(cells[static_cast<size_t>((r - 1) * console::COLUMNS + c)].ch);
    return text;
  }
  std::string text() const {
    std::string all;
    for (int r = 1; r <= rows; ++r) all += row(r) + "\n";
    return all;
  }
};

inline ScreenShot shoot(const console::Screen& s) {
  ScreenShot shot;
  shot.rows = s.rows();
  shot.cursorCol = s.cursorCol();
  shot.cursorRow = s.cursorRow();
  shot.cursorShown = s.cursorShown();
  for (int r = 1; r <= shot.rows; ++r)
    for (int c = 1; c <= console::COLUMNS; ++c) shot.cells.push_back(s.cell(c, r));
  return shot;
}

class SnapshotScript : public console::Backend {
 public:
  SnapshotScript() { console::setBackend(this); }
  ~SnapshotScript() override { console::setBackend(nullptr); }
  SnapshotScript& keys(std::string_view bytes) {
    for (unsigned char b : bytes) queue_.push_back(b);
    return *this;
  }
  SnapshotScript& key(int byte) {
    queue_.push_back(byte);
    return *this;
  }
  SnapshotScript& keys(std::initializer_list<int> bytes) {
    for (int b : bytes) queue_.push_back(b);
    return *this;
  }
  SnapshotScript& ext(int scanCode) {
    queue_.push_back(0);
    queue_.push_back(scanCode);
    return *this;
  }
  int readByte(const console::Screen& screen) override {
    shots.push_back(shoot(screen));
    if (queue_.empty()) throw console::ScriptEnded();
    const int b = queue_.front();
    queue_.pop_front();
    return b;
  }
  // The screen at every read, the last one at the read that found the script used up.
  std::vector<ScreenShot> shots;

 private:
  std::deque<int> queue_;
};

}  // namespace fixture
