#include "support/scripted_backend.h"

#include "console/idle_work.h"
#include "console/keys.h"

namespace console {

ScriptedBackend& ScriptedBackend::keys(std::string_view bytes) {
  for (unsigned char b : bytes) queue_.push_back({b, false});
  return *this;
}

ScriptedBackend& ScriptedBackend::key(int byte) {
  queue_.push_back({byte & 0xFF, false});
  return *this;
}

ScriptedBackend& ScriptedBackend::ext(int scanCode) {
  queue_.push_back({0, false});
  queue_.push_back({scanCode & 0xFF, false});
  return *this;
}

ScriptedBackend& ScriptedBackend::paste(std::string_view bytes) {
  for (unsigned char b : bytes)
    if (b >= 32 && b != 127) queue_.push_back({b, true});  // as the terminal filters it
  queue_.push_back({-1, true});  // the paste's end, so that an empty one is still seen
  return *this;
}

ScriptedBackend& ScriptedBackend::mouse(MouseAction action, int column, int row) {
  Entry e{-1, false};
  e.mouse = true;
  e.event = {action, static_cast<int16_t>(column), static_cast<int16_t>(row)};
  queue_.push_back(e);
  return *this;
}

int ScriptedBackend::readEventByte(const Screen& screen) {
  while (takeResize()) {  // a wait other than the list's only shows the screen again
  }
  if (queue_.empty() || !queue_.front().mouse) return readByte(screen);
  runIdleWork();
  MOUSEEVENT = queue_.front().event;
  queue_.front() = {keys::MOUSE, false};  // the second byte, as the terminal gives it
  ++reads_;
  return keys::EXTENDED;
}

ScriptedBackend& ScriptedBackend::resize(int rows) {
  queue_.push_back({0, false, rows});
  return *this;
}

bool ScriptedBackend::takeResize() {
  if (queue_.empty() || queue_.front().rows == 0) return false;
  rows_ = queue_.front().rows;
  queue_.pop_front();
  return true;
}

int ScriptedBackend::readByteOrResize(const Screen& screen) {
  return takeResize() ? keys::RESIZED : readEventByte(screen);
}

int ScriptedBackend::readByte(const Screen&) {
  runIdleWork();  // every scripted key arrives in a read of its own
  for (;;) {
    if (takeResize()) continue;  // a wait other than the list's only shows the screen again
    if (queue_.empty()) throw ScriptEnded();
    Entry e = queue_.front();
    queue_.pop_front();
    if (e.pasted || e.mouse) continue;  // a paste outside a field is dropped whole, the mouse too
    ++reads_;
    return e.byte;
  }
}

int ScriptedBackend::readFieldByte(const Screen& screen) {
  while (!queue_.empty() && (queue_.front().pasted || queue_.front().rows)) {
    if (takeResize()) continue;
    Entry e = queue_.front();
    queue_.pop_front();
    if (e.byte < 0) continue;
    ++reads_;
    return e.byte;
  }
  return readByte(screen);  // a typed key, through the (perhaps recording) ordinary read
}

// A script holds every key at once: one is there at once, or none will come.
int ScriptedBackend::readByteWithin(const Screen& screen, int) {
  return queue_.empty() ? -1 : readByte(screen);
}

}  // namespace console
