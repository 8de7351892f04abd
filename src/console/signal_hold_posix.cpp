#include <csignal>
#include <initializer_list>

#include "console/signal_hold.h"

namespace console {

namespace {
int depth = 0;
sigset_t previous;
}  // namespace

SignalHold::SignalHold() {
  if (depth++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &previous);
}

SignalHold::~SignalHold() {
  if (--depth > 0) return;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace console
