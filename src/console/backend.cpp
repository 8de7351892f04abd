#include "console/backend.h"

namespace console {

namespace {
struct NoKeys : Backend {
  int readByte(const Screen&) override { throw ScriptEnded(); }
};
NoKeys noKeys;
Backend* current = &noKeys;
}  // namespace

void setBackend(Backend* b) { current = b ? b : &noKeys; }
Backend& backend() { return *current; }

}  // namespace console
