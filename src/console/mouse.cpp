// xterm's mouse button codes: the low two bits name the button (3: released, in the old
// form), 4, 8 and 16 are Shift, Meta and Ctrl, 32 a motion, 64 the wheel (64 up, 65 down,
// 66 and 67 sideways), 128 the buttons beyond the wheel.
#include "console/mouse.h"

console::MouseEvent MOUSEEVENT;

namespace console {

namespace {
constexpr int MODIFIERBITS = 4 | 8 | 16;
constexpr int WHEEL = 64;
}  // namespace

bool mouseEventOfReport(int button, bool released, int column, int row, MouseEvent* out) {
  if (released || button < 0 || column < 1 || row < 1 || column > INT16_MAX || row > INT16_MAX)
    return false;
  const int b = button & ~MODIFIERBITS;  // a click with Ctrl is still a click
  MouseAction action;
  if (b == 0)
    action = MouseAction::CLICK;
  else if (b == WHEEL)
    action = MouseAction::WHEELUP;
  else if (b == WHEEL + 1)
    action = MouseAction::WHEELDOWN;
  else
    return false;  // a release (3), a motion (32 added), another button
  *out = MouseEvent{action, static_cast<int16_t>(column), static_cast<int16_t>(row)};
  return true;
}

}  // namespace console
