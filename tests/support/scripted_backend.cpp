#include "support/scripted_backend.h"

namespace console {

ScriptedBackend& ScriptedBackend::keys(std::string_view bytes) {
  for (unsigned char b : bytes) queue_.push_back(b);
  return *this;
}

ScriptedBackend& ScriptedBackend::key(int byte) {
  queue_.push_back(byte & 0xFF);
  return *this;
}

ScriptedBackend& ScriptedBackend::ext(int scanCode) {
  queue_.push_back(0);
  queue_.push_back(scanCode & 0xFF);
  return *this;
}

int ScriptedBackend::readByte(const Screen&) {
  if (queue_.empty()) throw ScriptEnded();
  int b = queue_.front();
  queue_.pop_front();
  ++reads_;
  return b;
}

}  // namespace console
