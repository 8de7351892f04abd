#pragma once
// One program run under a pseudo-terminal of a fixed size: keys in, the bytes it writes to
// the terminal counted, its wall time and peak memory taken when it ends.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct SessionOptions {
  std::string program;
  std::vector<std::string> arguments;
  std::string folder;  // working folder of the program
  int columns = 80;
  int rows = 25;
};

class PtySession {
 public:
  // Starts the program with TERM=xterm-256color and a UTF-8 locale; throws on failure.
  explicit PtySession(const SessionOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Waits until the program blocks reading its terminal with nothing more to write:
  // it has presented what the last key caused. Returns the seconds since start at which
  // it was first seen blocked; throws after timeoutSeconds or when it ends instead.
  double waitIdle(double timeoutSeconds = 20);
  // Sends key bytes, returning the seconds since start at which they were written.
  double send(const std::string& bytes);
  // Waits for the program to end; returns the seconds since start at which it ended.
  double waitExit(double timeoutSeconds = 20);

  // Bytes the program has written to the terminal since the last call.
  size_t takeBytes();
  // The same bytes, kept (for a look at what was sent).
  const std::string& transcript() const { return transcript_; }

  int exitStatus() const { return status_; }
  long peakResidentKiB() const { return maxRssKiB_; }

 private:
  double now() const;
  bool drain();             // reads what the program wrote; true when something came
  bool blockedOnInput() const;

  pid_t pid_ = -1;
  int master_ = -1;
  double start_ = 0;
  size_t bytes_ = 0;
  std::string transcript_;
  int status_ = -1;
  long maxRssKiB_ = 0;
};

}  // namespace bench
