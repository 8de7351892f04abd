#include "console/backend.h"

#include "console/key_wait.h"

namespace console {

namespace {
struct NoKeys : Backend {
  int readByte(const Screen&) override { throw ScriptEnded(); }
  int readByteWithin(const Screen&, int) override { return -1; }
};
NoKeys noKeys;
Backend* current = &noKeys;
}  // namespace

void setBackend(Backend* b) {
  current = b ? b : &noKeys;
  while (takeKeptKey() >= 0) {  // keys typed for another backend
  }
}
Backend& backend() { return *current; }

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

// A script holds every key at once: one is there at once, or none will come.
int ScriptedBackend::readByteWithin(const Screen& screen, int) {
  return queue_.empty() ? -1 : readByte(screen);
}

}  // namespace console
