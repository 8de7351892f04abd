// The POSIX side of saving: locks, links, temporary files, owners and flushing.
#include "db/file_layer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/signal_hold.h"

namespace {
// The open descriptor is what keeps the flock alive, so it stays open for as long as the lock is
// held; -1 means no lock.
int lockFd = -1;
// Holds a real owner only once folderOwnerKnown is true; if a later stat of the current folder
// fails, the last owner read stays in use.
uid_t folderOwner = 0;
bool folderOwnerKnown = false;
}  // namespace

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened or
// joined with a name.
std::string FOLDEROF(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BASENAMEOF(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Any lock already held is dropped first, so after BUSY or UNSUPPORTED this process holds none.
// LOCK_NB makes the call return at once instead of waiting.
FOLDERLOCK LOCKFOLDER(const std::string& folder) {
  UNLOCKFOLDER();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return FOLDERLOCK::UNSUPPORTED;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may change errno.
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? FOLDERLOCK::BUSY : FOLDERLOCK::UNSUPPORTED;
  }
  lockFd = fd;
  return FOLDERLOCK::HELD;
}

void UNLOCKFOLDER() {
  if (lockFd >= 0) close(lockFd);  // closing releases the lock
  lockFd = -1;
}

bool TRUSTEDOWNER(uid_t owner) {
  struct stat folder;
  if (stat(".", &folder) == 0) {
    folderOwner = folder.st_uid;
    folderOwnerKnown = true;
  }
  return owner == geteuid() || owner == 0 || (folderOwnerKnown && owner == folderOwner);
}

// Follows one link per round and returns the first path that is not a link, even a missing one, so
// a file yet to be made resolves too.
std::string RESOLVELINKS(std::string const& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!TRUSTEDOWNER(st.st_uid)) return {};
    // One byte more than the link's reported length: a 5-byte target gets 6 bytes, and a read that
    // fills all 6 means the target grew meanwhile and is refused.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
    target.resize(static_cast<size_t>(n));
    // A relative target counts from the link's own folder: "a/b" pointing to "c" becomes "a/c".
    path = target[0] == '/' || path.find('/') == std::string::npos ? target
                                                                    : FOLDEROF(path) + "/" + target;
  }
  return {};
}

// mkostemp replaces the X's in place, so *temporary ends up as the real name.
int CREATETEMPORARY(const std::string& target, std::string* temporary) {
  *temporary = FOLDEROF(target) + "/." + BASENAMEOF(target) + ".XXXXXX";
  return mkostemp(temporary->data(), O_CLOEXEC);
}

bool ISTEMPORARYOF(const std::string& name, const std::string& targetBase) {
  // Two dots and six characters: for "ab" the length is 10 and the second dot is at index 3.
  // Checking the length first keeps the indexing in range.
  const size_t length = targetBase.size() + 8;
  if (name.size() != length || name[0] != '.' || name[targetBase.size() + 1] != '.') return false;
  if (name.compare(1, targetBase.size(), targetBase) != 0) return false;
  for (size_t i = targetBase.size() + 2; i < length; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool KEEPATTRIBUTES(int fd, const struct stat* old) {
  if (!old) {
    // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives mode
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  // The owner can only be given away by root; the group by any member of it. Both before
  // the mode, since a change of owner clears the set-id bits.
  if (old->st_uid != geteuid() || old->st_gid != getegid()) {
    if (fchown(fd, old->st_uid, old->st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  }
  return fchmod(fd, old->st_mode & 07777) == 0;
}

bool WRITEALL(int fd, const uint8_t* bytes, size_t length) {
  // Past the file-size limit (ulimit -f) a write must fail with EFBIG and be reported, not
  // end the program by SIGXFSZ with the user's changes unsaved.
  const console::SignalIgnore ignore(SIGXFSZ);
  bool ok = true;
  size_t done = 0;
  while (ok && done < length) {
    // A write may take only part of the bytes, so the loop goes on from done.
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  return ok;
}

bool FLUSHFILE(int fd) { return fsync(fd) == 0; }

void SYNCFOLDER(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

bool REPLACEFILE(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool LINKORCOPY(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) return true;
  // O_NONBLOCK keeps the open from waiting on a pipe, which the S_ISREG test then turns down.
  const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  const int out = fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                      ? open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777)
                      : -1;
  bool ok = out >= 0;
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = WRITEALL(out, buffer, static_cast<size_t>(n));
  }
  ok = ok && FLUSHFILE(out);
  // close comes first in the expression so that it runs even after a failure.
  if (out >= 0) ok = close(out) == 0 && ok;
  close(in);
  // With O_EXCL, out is valid only if this call made the file, so an existing one is never
  // removed.
  if (!ok && out >= 0) unlink(to.c_str());
  return ok;
}
