// printf-style texts and the signal guards of the console layer.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console/formatted.h"
#include "console/signal_hold.h"

namespace {

TEST(Formatted, TextsOfAnyLengthComeOutWhole) {
  EXPECT_EQ(FORMATTED("Writing '%s'", "teams.db"), "Writing 'teams.db'");
  EXPECT_EQ(FORMATTED("%s", ""), "");
  // Past the first try's room: formatted again at its full length.
  const std::string name(300, 'n');
  const std::string text = FORMATTED("Couldn't open '%s' (%d)", name.c_str(), 20);
  EXPECT_EQ(text, "Couldn't open '" + name + "' (20)");
  const std::string edge(255, 'e');  // exactly the first try's room, its NUL excluded
  EXPECT_EQ(FORMATTED("%s", edge.c_str()), edge);
}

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
