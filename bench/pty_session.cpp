#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// x86-64 and aarch64 numbers of the calls a curses program waits for keys in.
#if defined(__x86_64__)
constexpr long WAITCALLS[] = {0 /*read*/, 7 /*poll*/, 23 /*select*/, 270 /*pselect6*/, 271 /*ppoll*/};
#elif defined(__aarch64__)
constexpr long WAITCALLS[] = {63 /*read*/, 72 /*pselect6*/, 73 /*ppoll*/};
#else
#error "unknown system call numbers for this machine"
#endif
constexpr long READCALL = WAITCALLS[0];

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

PtySession::PtySession(const SessionOptions& options) {
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> args{options.program};
  args.insert(args.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  start_ = 0;
  const double before = now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    // The same terminal for every run, whatever the bench itself was started in.
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("NO_COLOR");
    unsetenv("TERMINFO");
    unsetenv("ESCDELAY");
    execv(argv[0], argv.data());
    _exit(127);
  }
  start_ = before;
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

double PtySession::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count() - start_;
}

bool PtySession::drain() {
  bool got = false;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      bytes_ += static_cast<size_t>(n);
      transcript_.append(buffer, static_cast<size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return got;  // EAGAIN: nothing more now; EIO: the program has closed the terminal
  }
}

// Sleeping in a call that waits for the terminal: a read of fd 0, or a poll or select
// (a curses program polls only its input).
bool PtySession::blockedOnInput() const {
  const std::string proc = "/proc/" + std::to_string(pid_);
  const std::string stat = slurp(proc + "/stat");
  const size_t paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] != 'S') return false;
  std::istringstream call(slurp(proc + "/syscall"));
  long number = -1;
  std::string first;
  if (!(call >> number >> first)) return false;
  for (long waiting : WAITCALLS)
    if (number == waiting) return number != READCALL || std::strtol(first.c_str(), nullptr, 16) == 0;
  return false;
}

double PtySession::waitIdle(double timeoutSeconds) {
  const double deadline = now() + timeoutSeconds;
  for (;;) {
    drain();
    if (status_ < 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        throw std::runtime_error("the program ended (status " + std::to_string(code) +
                                 (code == 127 ? ", could not be started" : "") +
                                 ") while it should wait for a key");
      }
    }
    if (blockedOnInput()) {
      const double seen = now();
      // Still waiting a moment later, with its output all delivered (the terminal layer
      // passes it on asynchronously): the program is idle since it was first seen so.
      bool stable = true;
      for (int quiet = 0; quiet < 4 && stable; ++quiet) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (drain()) quiet = -1;
        stable = blockedOnInput();
      }
      if (stable) return seen;
    }
    if (now() > deadline) throw std::runtime_error("the program never waited for a key");
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

double PtySession::send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) throw std::runtime_error(std::string("writing keys: ") + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  return now();
}

double PtySession::waitExit(double timeoutSeconds) {
  const double deadline = now() + timeoutSeconds;
  for (;;) {
    drain();
    int status = 0;
    struct rusage usage {};
    const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      const double ended = now();
      status_ = status;
      maxRssKiB_ = usage.ru_maxrss;
      // What it wrote last may still be on its way through the terminal layer.
      for (int quiet = 0; quiet < 4; ++quiet) {
        struct pollfd p {master_, POLLIN, 0};
        if (poll(&p, 1, 2) > 0 && (p.revents & POLLIN) && drain()) quiet = -1;
      }
      return ended;
    }
    if (now() > deadline) throw std::runtime_error("the program did not end");
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

size_t PtySession::takeBytes() {
  drain();
  const size_t n = bytes_;
  bytes_ = 0;
  return n;
}

}  // namespace bench
