// The printer on a POSIX system: the list is piped to lpr (or lp), started without a shell.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "browser/printer.h"
#include "db/file_system.h"

extern char** environ;

PrinterPipe::PrinterPipe() {
  int fds[2];
  // pipe2 is Linux's; the close-on-exec flags are set one by one where it is missing.
  if (pipe(fds) != 0) return;
  for (int fd : fds) (void)fcntl(fd, F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // The command's own chatter must not land on the full-screen display.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (const char* command : {"lpr", "lp"}) {
    char* argv[] = {const_cast<char*>(command), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, command, &actions, nullptr, argv, environ) == 0) {
      pid_ = pid;
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (pid_ < 0) {
    close(fds[1]);
    return;
  }
  stream_ = fdopen(fds[1], "wb");
  if (!stream_) close(fds[1]);
}

bool PrinterPipe::finish() {
  bool ok = stream_ != nullptr;
  if (stream_) {
    // A command that quits early must give a write error, not end the program.
    QuietWriteFailures quiet;
    ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
  }
  if (pid_ > 0) {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    pid_ = -1;
  }
  return ok;
}

PrinterPipe::~PrinterPipe() {
  if (stream_ || pid_ > 0) finish();
}
