#include "browser/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>

extern char** environ;

bool ISPRINTERNAME(const std::string& name) {
  if (name.size() != 3) return false;
  return std::toupper(static_cast<unsigned char>(name[0])) == 'P' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'R' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'N';
}

PrinterPipe::PrinterPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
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
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = std::fclose(stream_) == 0 && ok;
    sigaction(SIGPIPE, &old, nullptr);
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
