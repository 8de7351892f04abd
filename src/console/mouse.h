#pragma once
// The mouse as the screens take it: a click of the left button or a turn of the wheel, at
// a cell of the screen model. The backends turn the terminal's reports (or the Windows
// console's mouse events) into these; only a read that asks for them (GETEVENTKEY) gets
// one, as the extended key keys::MOUSE. Every other read drops them, so a click never
// types into a prompt or answers a question.
#include <cstdint>

namespace console {

enum class MouseAction : uint8_t { CLICK, WHEELUP, WHEELDOWN };

struct MouseEvent {
  MouseAction action = MouseAction::CLICK;
  int16_t column = 0;  // 1..80
  int16_t row = 0;     // 1..the screen's rows
  bool operator==(const MouseEvent&) const = default;
};

// The event of an xterm mouse report: its button code, whether it is a release, and the
// terminal's cell (1-based). False for a report the program has no use for: a release, a
// motion, the middle and right buttons, the horizontal wheel, a cell of 0.
bool mouseEventOfReport(int button, bool released, int column, int row, MouseEvent* out);

}  // namespace console

// The mouse event the last GETEVENTKEY returned as keys::MOUSE; written by the backends.
extern console::MouseEvent MOUSEEVENT;
