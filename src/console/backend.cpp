/*
 * Keeps the one current backend for key reads and screen output; a keyless default stands in when
 * none is installed.
 */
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

// The caller keeps ownership of b.
void setBackend(Backend* b) {
  current = b ? b : &noKeys;
  while (takeKeptKey() >= 0) {  // keys typed for another backend
  }
}
Backend& backend() { return *current; }

}  // namespace console
