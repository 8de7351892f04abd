// A backend's wait for a key, by default: standard input polled (the terminal's).
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/backend.h"

namespace console {

int Backend::readByteWithin(const Screen& screen, int milliseconds) {
  show(screen);
  pollfd in{STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = poll(&in, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 ? readByte(screen) : -1;
}

}  // namespace console
