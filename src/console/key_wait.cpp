#include "console/key_wait.h"

#include <deque>

#include "console/backend.h"
#include "console/keys.h"
#include "console/screen.h"

namespace console {

namespace {
std::deque<int> kept;  // typed during a wait, not meant for it
}

int takeKeptKey() {
  if (kept.empty()) return -1;
  const int key = kept.front();
  kept.pop_front();
  return key;
}

}  // namespace console

int16_t ESCWITHIN(int32_t milliseconds) {
  console::Backend& backend = console::backend();
  const int key = backend.readByteWithin(console::screen(), milliseconds);
  if (key == console::keys::ESC) return 1;
  if (key < 0) return 0;
  console::kept.push_back(key);
  // An extended key comes whole: its scan code is waiting already.
  if (key == console::keys::EXTENDED) console::kept.push_back(backend.readByte(console::screen()));
  return 0;
}
