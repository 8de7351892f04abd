// The POSIX side of saving: locks, links, temporary files, owners, flushing and folders.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/signal_hold.h"
#include "db/file_layer.h"

namespace {
int lockFd = -1;

int fdOf(FILEHANDLE file) { return static_cast<int>(file); }

// A link or manifest is trusted when it belongs to the saving user, to root, or to the
// owner of the game folder.
bool trustedOwner(uid_t owner) {
  struct stat folder;
  const bool folderKnown = stat(".", &folder) == 0;
  return owner == geteuid() || owner == 0 || (folderKnown && owner == folder.st_uid);
}

// The flush of a folder, where the system has it: some refuse a descriptor opened only
// for reading, others (macOS) keep writes in the drive's cache unless asked for a full flush.
void flushFolder(int fd) {
#ifdef F_FULLFSYNC
  if (fcntl(fd, F_FULLFSYNC) == 0) return;
#endif
  (void)fsync(fd);
}

// Opens a folder for its lock or its flush; O_DIRECTORY where the system has it.
int openFolder(const std::string& folder) {
#ifdef O_DIRECTORY
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#else
  const int fd = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}
}  // namespace

FOLDERLOCK LOCKFOLDER(const std::string& folder) {
  UNLOCKFOLDER();
  const int fd = openFolder(folder);
  if (fd < 0) return FOLDERLOCK::UNSUPPORTED;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

std::string RESOLVELINKS(std::string const& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!trustedOwner(st.st_uid)) return {};
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' || path.find('/') == std::string::npos ? target
                                                                    : FOLDEROF(path) + "/" + target;
  }
  return {};
}

FILEATTRIBUTES ATTRIBUTESOF(const std::string& path) {
  FILEATTRIBUTES attributes;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return attributes;
  attributes.EXISTS = true;
  attributes.REGULAR = S_ISREG(st.st_mode);
  attributes.WRITABLE = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  attributes.MODE = static_cast<uint32_t>(st.st_mode & 07777);
  attributes.OWNER = static_cast<uint32_t>(st.st_uid);
  attributes.GROUP = static_cast<uint32_t>(st.st_gid);
  return attributes;
}

FILEHANDLE CREATETEMPORARY(const std::string& target, std::string* temporary) {
  *temporary = FOLDEROF(target) + "/." + BASENAMEOF(target) + ".XXXXXX";
  // mkstemp and then close-on-exec: mkostemp is not everywhere (older macOS).
  const int fd = mkstemp(temporary->data());
  if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

bool KEEPATTRIBUTES(FILEHANDLE file, const FILEATTRIBUTES& old) {
  const int fd = fdOf(file);
  if (!old.EXISTS) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  // The owner can only be given away by root; the group by any member of it. Both before
  // the mode, since a change of owner clears the set-id bits.
  const uid_t owner = static_cast<uid_t>(old.OWNER);
  const gid_t group = static_cast<gid_t>(old.GROUP);
  if (owner != geteuid() || group != getegid()) {
    if (fchown(fd, owner, group) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), group);
  }
  return fchmod(fd, static_cast<mode_t>(old.MODE)) == 0;
}

bool WRITEALL(FILEHANDLE file, const uint8_t* bytes, size_t length) {
  // Past the file-size limit (ulimit -f) a write must fail with EFBIG and be reported, not
  // end the program by SIGXFSZ with the user's changes unsaved.
  const console::SignalIgnore ignore(SIGXFSZ);
  bool ok = true;
  size_t done = 0;
  while (ok && done < length) {
    const ssize_t n = write(fdOf(file), bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  return ok;
}

bool FLUSHFILE(FILEHANDLE file) { return fsync(fdOf(file)) == 0; }

bool CLOSEFILE(FILEHANDLE file) { return close(fdOf(file)) == 0; }

void SYNCFOLDER(const std::string& folder) {
  const int fd = openFolder(folder);
  if (fd < 0) return;
  flushFolder(fd);
  close(fd);
}

bool REPLACEFILE(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool LINKORCOPY(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) return true;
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
  if (out >= 0) ok = close(out) == 0 && ok;
  close(in);
  if (!ok && out >= 0) unlink(to.c_str());
  return ok;
}

bool REMOVEFILE(const std::string& path) { return unlink(path.c_str()) == 0; }

bool REMOVEFOLDER(const std::string& path) { return rmdir(path.c_str()) == 0; }

ENTRYKIND ENTRYKINDOF(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return ENTRYKIND::MISSING;
  if (S_ISREG(st.st_mode)) return ENTRYKIND::REGULAR;
  if (S_ISDIR(st.st_mode)) return ENTRYKIND::FOLDER;
  return S_ISLNK(st.st_mode) ? ENTRYKIND::LINK : ENTRYKIND::OTHER;
}

bool MAKEFOLDER(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0 || ENTRYKINDOF(path) == ENTRYKIND::FOLDER;
}

std::string MAKETEMPORARYFOLDER(const std::string& prefix) {
  std::string path = prefix + "XXXXXX";
  return mkdtemp(path.data()) ? path : std::string();
}

bool READTRUSTEDFILE(const std::string& name, size_t maxLength, std::string* text) {
  const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= maxLength &&
            trustedOwner(st.st_uid);
  char buffer[4096];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text->append(buffer, static_cast<size_t>(n));
    ok = text->size() <= maxLength;
  }
  close(fd);
  return ok;
}

std::tm LOCALTIMEOF(std::time_t when) {
  std::tm local {};
  localtime_r(&when, &local);
  return local;
}
