#pragma once
// Another copy of the editor holding a league's lock, as a test needs one: a lock of its own
// on the league's lock file, taken through a description of the file apart from the
// program's (POSIX open file description locks and Windows byte locks exclude each other's
// holders even within one process), and given back when it goes.
#include <string>

#ifdef _WIN32
// The C runtime's calls, not <windows.h>: its macros and types (OPTIONAL, POINTS) clash
// with the program's names in the tests that include this. _locking is a LockFile.
#include <fcntl.h>
#include <io.h>
#include <sys/locking.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fixture {

class OtherCopy {
 public:
  explicit OtherCopy(const std::string& folder = ".") {
    const std::string path = folder + "/.rinktool-lock";
#ifdef _WIN32
    fd_ = _open(path.c_str(), _O_RDONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    held_ = fd_ >= 0 && _locking(fd_, _LK_NBLCK, 1) == 0;  // the first byte: the file was just opened
#else
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    held_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &range) == 0;
#endif
  }
  ~OtherCopy() { release(); }
  OtherCopy(const OtherCopy&) = delete;
  OtherCopy& operator=(const OtherCopy&) = delete;
  bool held() const { return held_; }
  // The other copy quits.
  void release() {
#ifdef _WIN32
    if (fd_ >= 0) _close(fd_);
#else
    if (fd_ >= 0) close(fd_);
#endif
    fd_ = -1;
    held_ = false;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace fixture
