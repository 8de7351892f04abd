/*
 * Blocks the ending signals through one mask shared by nested holds, and swaps a single signal's
 * handling for SIG_IGN.
 */
#include <csignal>
#include <initializer_list>

#include "console/signal_hold.h"

namespace console {

namespace {
int depth = 0;
sigset_t previous;
}  // namespace

SignalHold::SignalHold() {
  // An inner hold must not save the mask: previous would then hold the blocked one, and the
  // outermost release would unblock nothing.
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

// The record lives on the heap behind a void*, so the header needs no signal types.
SignalIgnore::SignalIgnore(int signal) : signal_(signal), previous_(new (struct sigaction)()) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(signal_, &ignore, static_cast<struct sigaction*>(previous_));
}

SignalIgnore::~SignalIgnore() {
  struct sigaction* previous = static_cast<struct sigaction*>(previous_);
  sigaction(signal_, previous, nullptr);
  delete previous;
}

}  // namespace console
