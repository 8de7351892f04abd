// A backend's wait for a key, by default: the standard input handle waited on.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "console/backend.h"

namespace console {

int Backend::readByteWithin(const Screen& screen, int milliseconds) {
  show(screen);
  const DWORD ready = WaitForSingleObject(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(milliseconds));
  return ready == WAIT_OBJECT_0 ? readByte(screen) : -1;
}

}  // namespace console
