// The printer on a POSIX system: the list is piped to lpr (or lp), started without a shell.
#include "browser/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "console/key_wait.h"
#include "console/signal_hold.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How often the wait looks at the keyboard and the command.
constexpr int32_t SLICE = 50;  // milliseconds

// Starts lpr, else lp, reading from fd, with its output thrown away (it must not land on
// the full-screen display), in a process group of its own so that it can be stopped
// together with whatever it starts. -1 when neither runs, with *missing set when neither
// is there to run at all.
pid_t startCommand(int fd, bool* missing) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // ignored here while the list is written
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  pid_t started = -1;
  *missing = true;
  for (const char* command : {"lpr", "lp"}) {
    char* argv[] = {const_cast<char*>(command), nullptr};
    pid_t pid;
    const int error = posix_spawnp(&pid, command, &actions, &attributes, argv, environ);
    if (error == 0) {
      started = pid;
      break;
    }
    if (error != ENOENT && error != ENOTDIR) *missing = false;  // there, but it would not run
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

// Whether the command has ended; its status in *status (-1, no success, when it was
// reaped elsewhere).
bool ended(pid_t pid, int* status) {
  pid_t r;
  while ((r = waitpid(pid, status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r < 0) *status = -1;
  return r == pid || r < 0;
}

// Stops the command's process group: asked first, then forced.
void stop(pid_t pid) {
  int status = 0;
  kill(-pid, SIGTERM);
  for (int i = 0; i < 20 && !ended(pid, &status); ++i) usleep(SLICE * 1000 / 2);
  kill(-pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

PrintOutcome PRINTTEXT(const std::string& text, int32_t milliseconds) {
  int fds[2];
  // pipe2 is Linux's; the close-on-exec flags are set one by one where it is missing.
  if (pipe(fds) != 0) return PrintOutcome::NOTSTARTED;
  for (int fd : fds) (void)fcntl(fd, F_SETFD, FD_CLOEXEC);
  bool missing = false;
  const pid_t pid = startCommand(fds[0], &missing);
  close(fds[0]);
  if (pid < 0) {
    close(fds[1]);
    return missing ? PrintOutcome::NOCOMMAND : PrintOutcome::NOTSTARTED;
  }
  // The list goes in as far as the command takes it, never blocking: a command that
  // stops reading must not hold the program.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const console::SignalIgnore ignorePipe(SIGPIPE);  // a command that quits early gives EPIPE

  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  size_t done = 0;
  int out = fds[1];
  bool ok = true, finished = false;
  int status = 0;
  for (;;) {
    while (out >= 0 && done < text.size()) {
      const ssize_t n = write(out, text.data() + done, text.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (errno != EAGAIN) ok = false;  // the command closed its input
        break;
      }
    }
    if (out >= 0 && (done == text.size() || !ok)) {
      close(out);  // the end of the list
      out = -1;
    }
    if (ended(pid, &status)) {
      finished = true;
      break;
    }
    if (Clock::now() >= deadline) break;
    if (ESCWITHIN(SLICE)) break;
  }
  if (out >= 0) close(out);
  if (!finished) stop(pid);
  const bool succeeded = finished && ok && done == text.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return succeeded ? PrintOutcome::PRINTED : PrintOutcome::FAILED;
}
