// The console layer's guard that ignores a signal for a while (POSIX systems).
#include <gtest/gtest.h>

#include <csignal>

#include "console/signal_hold.h"

namespace {

volatile sig_atomic_t delivered = 0;
void count(int) { delivered = delivered + 1; }

TEST(SignalIgnore, IgnoresItsSignalWhileItLivesAndGivesBackTheHandler) {
  struct sigaction counting {}, before {};
  counting.sa_handler = count;
  ASSERT_EQ(sigaction(SIGXFSZ, &counting, &before), 0);
  delivered = 0;
  {
    const console::SignalIgnore ignore(SIGXFSZ);
    raise(SIGXFSZ);
    EXPECT_EQ(delivered, 0);
  }
  raise(SIGXFSZ);
  EXPECT_EQ(delivered, 1);
  sigaction(SIGXFSZ, &before, nullptr);
}

}  // namespace
