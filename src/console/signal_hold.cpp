/*
 * Each object saves the previous signal setting in its constructor and puts it back in its
 * destructor.
 */
#include "console/signal_hold.h"

#include <initializer_list>

namespace console {

SignalHold::SignalHold() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

// Restoring the saved mask, rather than unblocking the four signals, keeps blocked what was
// blocked before.
SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

SignalIgnore::SignalIgnore(int signal) : signal_(signal) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(signal_, &ignore, &previous_);
}

SignalIgnore::~SignalIgnore() { sigaction(signal_, &previous_, nullptr); }

}  // namespace console
