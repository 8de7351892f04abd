// The POSIX side of saving: locks, links, temporary files, owners, the write loop, flushing
// and folders.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/signal_hold.h"
#include "db/league_names.h"
#include "db/os_files.h"

namespace {
int lockFd = -1;        // the lock file, its first byte locked
int lockFolderFd = -1;  // the folder, locked too where it can be opened
std::string lockPath;
int lastFailure = 0;    // errno of the last failure this layer reports through LASTERROR

int fdOf(FILEHANDLE file) { return static_cast<int>(file); }

ENTRYKIND kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return ENTRYKIND::REGULAR;
  if (S_ISDIR(mode)) return ENTRYKIND::FOLDER;
  return S_ISLNK(mode) ? ENTRYKIND::LINK : ENTRYKIND::OTHER;
}

bool failWith(int error) {
  lastFailure = error;
  return false;
}

// A link or manifest is trusted when it belongs to the saving user, to root, or to the
// owner of the game folder.
bool trustedOwner(uid_t owner) {
  struct stat folder;
  const bool folderKnown = stat(".", &folder) == 0;
  return owner == geteuid() || owner == 0 || (folderKnown && owner == folder.st_uid);
}

// A real folder or regular file is trusted also when it belongs to the game folder's group
// and that group may write the game folder: each member of a group that shares a league
// makes backups, sequence numbers and manifests the others use, and could replace any
// file of the league anyway. (Links are trusted by their owner alone.)
bool trustedEntry(const struct stat& st) {
  if (trustedOwner(st.st_uid)) return true;
  struct stat folder;
  return (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) && stat(".", &folder) == 0 && (folder.st_mode & S_IWGRP) &&
         st.st_gid == folder.st_gid;
}

// The flush of a folder, where the system has it: some refuse a descriptor opened only
// for reading, others (macOS) keep writes in the drive's cache unless asked for a full flush.
void flushFolder(int fd) {
#ifdef F_FULLFSYNC
  if (fcntl(fd, F_FULLFSYNC) == 0) return;
#endif
  (void)fsync(fd);
}

// Opens a folder for its lock, its flush or its entries; O_DIRECTORY where the system has
// it. With noFollow a link is refused, not followed.
int openFolder(const std::string& folder, bool noFollow = false, int at = AT_FDCWD) {
  int flags = O_RDONLY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0);
#ifdef O_DIRECTORY
  flags |= O_DIRECTORY;
#endif
  const int fd = openat(at, folder.c_str(), flags);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))) {
    close(fd);
    errno = ENOTDIR;
    return -1;
  }
  return fd;
}

// The lock on the first byte, as a Windows copy's LockFileEx takes it: an open file
// description lock where the system has one (it excludes other processes' record locks,
// which is what Wine takes for a Windows program), else a whole-file lock.
int lockFirstByte(int fd) {
#ifdef F_OFD_SETLK
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &range) == 0) return 0;
  if (errno != EINVAL) return -1;
#endif
  return flock(fd, LOCK_EX | LOCK_NB);
}

bool busyError(int error) { return error == EWOULDBLOCK || error == EAGAIN || error == EACCES; }

// The permission bits and group the game folder gives what it holds.
struct FolderShare {
  bool known = false;
  mode_t mode = 0;  // the folder's permission bits, set-group-id included
  gid_t group = 0;
};
FolderShare gameFolderShare() {
  FolderShare share;
  struct stat folder;
  if (stat(".", &folder) != 0) return share;
  share.known = true;
  share.mode = folder.st_mode & (0777 | S_ISGID);
  share.group = folder.st_gid;
  return share;
}

// A folder of ours gets the game folder's permissions and group.
void shareFolder(int fd) {
  const FolderShare share = gameFolderShare();
  struct stat st;
  if (!share.known || fstat(fd, &st) != 0 || st.st_uid != geteuid()) return;
  if (st.st_gid != share.group) (void)!fchown(fd, static_cast<uid_t>(-1), share.group);
  (void)fchmod(fd, share.mode);
}
// Opens the folders of path one by one, each as itself (O_NOFOLLOW), and returns the last
// with the path's final name in *base; -1 for a link, a path that leaves the game folder
// (absolute, or through ".."), or any failure.
int openFoldersOf(const std::string& path, std::string* base) {
  if (path.empty() || path[0] == '/') return -1;
  std::vector<std::string> parts;
  for (size_t at = 0; at <= path.size();) {
    const size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    if (part == "..") return -1;
    if (!part.empty() && part != ".") parts.push_back(part);
    at = slash + 1;
  }
  if (parts.empty()) return -1;
  *base = parts.back();
  parts.pop_back();
  int fd = openFolder(".");
  for (const std::string& part : parts) {
    if (fd < 0) return -1;
    const int next = openFolder(part, true, fd);
    close(fd);
    fd = next;
  }
  return fd;
}

}  // namespace

FOLDERLOCK LOCKFOLDER(const std::string& folder, std::string* reason) {
  UNLOCKFOLDER();
  const auto unsupported = [&](const std::string& why) {
    if (reason) *reason = why;
    return FOLDERLOCK::UNSUPPORTED;
  };
  const std::string path = folder + "/" + LOCKFILENAME;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    return unsupported(error == ELOOP ? "it is a link" : std::strerror(error));
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return unsupported("it is not a regular file");
  }
  if (st.st_uid == geteuid()) SHAREWITHFOLDERGROUP(fd);
  if (lockFirstByte(fd) != 0) {
    const int error = errno;
    close(fd);
    if (busyError(error)) return FOLDERLOCK::BUSY;
    return unsupported(std::strerror(error));
  }
  // The folder as well, where it can be opened (a folder that can be written but not listed
  // cannot): a lock file removed meanwhile then lets no second copy of ours in.
  const int folderFd = openFolder(folder);
  if (folderFd >= 0 && flock(folderFd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(folderFd);
    close(fd);
    if (error == EWOULDBLOCK) return FOLDERLOCK::BUSY;
    return unsupported(std::strerror(error));
  }
  lockFd = fd;
  lockFolderFd = folderFd;
  lockPath = path;
  return FOLDERLOCK::HELD;
}

void UNLOCKFOLDER() {
  if (lockFd >= 0) close(lockFd);  // closing releases the lock
  if (lockFolderFd >= 0) close(lockFolderFd);
  lockFd = lockFolderFd = -1;
  lockPath.clear();
}

bool LOCKSTILLHELD() {
  struct stat held, named;
  return lockFd >= 0 && fstat(lockFd, &held) == 0 && lstat(lockPath.c_str(), &named) == 0 &&
         S_ISREG(named.st_mode) && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string RESOLVELINKS(std::string const& name) {
  std::string path = name;
  // A link of the folder's owner, when that is another user, leads only to a file of that
  // owner's: root saving a league somebody else prepared must not replace or make, through
  // that user's link, a file the user could not write.
  bool ownersFileOnly = false;
  uid_t folderOwner = 0;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      const bool ownersFile = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == folderOwner;
      return !ownersFileOnly || ownersFile ? path : std::string();
    }
    if (!trustedOwner(st.st_uid)) return {};
    if (st.st_uid != geteuid() && st.st_uid != 0) {
      ownersFileOnly = true;
      folderOwner = st.st_uid;
    }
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
  // The entry itself: path is what RESOLVELINKS vouched for, and a link found there now was
  // put in meanwhile by somebody else (its target's owner and mode must not reach a save).
  if (lstat(path.c_str(), &st) != 0) return attributes;
  attributes.EXISTS = true;
  attributes.REGULAR = S_ISREG(st.st_mode);
  if (!attributes.REGULAR) return attributes;
  attributes.WRITABLE = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  // Permission bits only: a game file needs no set-id or sticky bit, and a saved file must
  // never carry one (a root save would hand it to whatever the bytes are).
  attributes.MODE = static_cast<uint32_t>(st.st_mode & 0777);
  attributes.OWNER = static_cast<uint32_t>(st.st_uid);
  attributes.GROUP = static_cast<uint32_t>(st.st_gid);
  return attributes;
}

FILEHANDLE CREATETEMPORARY(const std::string& target, std::string* temporary) {
  *temporary = FOLDEROF(target) + "/." + BASENAMEOF(target) + ".XXXXXX";
  // mkstemp and then close-on-exec: mkostemp is not everywhere (older macOS).
  const int fd = mkstemp(temporary->data());
  if (fd < 0) {
    failWith(errno);
    return NOFILE;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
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
  // end the program by SIGXFSZ with the user's changes unsaved; a pipe whose reader quit
  // (list output to a pipe) fails with EPIPE instead of ending it by SIGPIPE.
  const console::SignalIgnore ignoreSize(SIGXFSZ);
  const console::SignalIgnore ignorePipe(SIGPIPE);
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
  std::string base;
  const int folder = openFoldersOf(to, &base);
  if (folder < 0) return failWith(errno);
  if (linkat(AT_FDCWD, from.c_str(), folder, base.c_str(), 0) == 0) {
    close(folder);
    return true;
  }
  // The source as itself too: a link swapped in for it is not copied from.
  const int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  const int out = in >= 0 && fstat(in, &st) == 0 && S_ISREG(st.st_mode)
                      ? openat(folder, base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777)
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
  if (in >= 0) close(in);
  if (!ok && out >= 0) unlinkat(folder, base.c_str(), 0);
  close(folder);
  return ok;
}

bool WRITENEWFILE(const std::string& path, const std::string& text) {
  std::string base;
  const int folder = openFoldersOf(path, &base);
  if (folder < 0) return failWith(errno);
  const int fd = openat(folder, base.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  bool ok = fd >= 0;
  if (ok) SHAREWITHFOLDERGROUP(fd);
  ok = ok && WRITEALL(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size()) && FLUSHFILE(fd);
  if (fd >= 0) ok = close(fd) == 0 && ok;
  if (!ok && fd >= 0) unlinkat(folder, base.c_str(), 0);
  close(folder);
  return ok;
}

bool RENAMEINFOLDER(const std::string& folder, const std::string& from, const std::string& to) {
  std::string base;
  const int parent = openFoldersOf(folder, &base);
  const int fd = parent < 0 ? -1 : openFolder(base, true, parent);
  if (parent >= 0) close(parent);
  if (fd < 0) return failWith(errno);
  bool ok = false;
#ifdef RENAME_NOREPLACE
  ok = renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0;
  const bool tried = ok || errno != EINVAL;  // EINVAL: the file system cannot refuse to replace
#else
  const bool tried = false;
#endif
  // Without a rename that refuses to replace, the name is looked at first (a name made in
  // between is the only window).
  struct stat st;
  if (!tried)
    ok = fstatat(fd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT &&
         renameat(fd, from.c_str(), fd, to.c_str()) == 0;
  if (!ok) failWith(errno);
  close(fd);
  return ok;
}

bool REMOVEFILE(const std::string& path) { return unlink(path.c_str()) == 0; }

bool REMOVEFOLDER(const std::string& path) { return rmdir(path.c_str()) == 0; }

ENTRYKIND ENTRYKINDOF(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? kindOfMode(st.st_mode) : ENTRYKIND::MISSING;
}

bool MAKEFOLDER(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return failWith(errno);
  const int fd = openFolder(path, true);
  if (fd < 0) return failWith(errno);
  struct stat st;
  const bool ours = fstat(fd, &st) == 0 && trustedEntry(st);
  if (ours) shareFolder(fd);
  close(fd);
  return ours || failWith(EPERM);
}

std::string MAKETEMPORARYFOLDER(const std::string& prefix) {
  std::string base;
  const int folder = openFoldersOf(prefix + "X", &base);
  if (folder < 0) {
    failWith(errno);
    return {};
  }
  base.pop_back();
  const std::string there = FOLDEROF(prefix + "X");
  std::string made;
  for (int attempt = 0; attempt < 100 && made.empty(); ++attempt) {
    // mkdtemp has no form relative to a folder: names are tried until one is free.
    const std::string name = base + UNIQUENAMEPART();
    if (mkdirat(folder, name.c_str(), 0700) == 0) {
      made = there == "." ? name : there + "/" + name;
      const int fd = openFolder(name, true, folder);
      if (fd >= 0) {
        shareFolder(fd);
        close(fd);
      }
    } else if (errno != EEXIST) {
      failWith(errno);
      break;
    }
  }
  close(folder);
  return made;
}

void SHAREWITHFOLDERGROUP(FILEHANDLE file) {
  const int fd = fdOf(file);
  const FolderShare share = gameFolderShare();
  struct stat st;
  if (!share.known || !(share.mode & S_IWGRP) || fstat(fd, &st) != 0 || st.st_uid != geteuid()) return;
  if (st.st_gid != share.group) (void)!fchown(fd, static_cast<uid_t>(-1), share.group);
  (void)fchmod(fd, (st.st_mode & 0777) | S_IRGRP | S_IWGRP);
}

std::vector<FOLDERENTRY> FOLDERENTRIES(const std::string& folder, bool* real) {
  std::vector<FOLDERENTRY> entries;
  if (real) *real = false;
  const int fd = openFolder(folder, true);
  if (fd < 0) return entries;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return entries;
  }
  if (real) *real = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FOLDERENTRY one;
    one.NAME = name;
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      one.KIND = kindOfMode(st.st_mode);
      one.TRUSTED = trustedEntry(st);
    }
    entries.push_back(one);
  }
  closedir(dir);
  return entries;
}

FOLDERENTRY ENTRYOF(const std::string& path) {
  FOLDERENTRY one;
  one.NAME = BASENAMEOF(path);
  // One look: its kind and its owner are of the same entry.
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return one;
  one.KIND = kindOfMode(st.st_mode);
  one.TRUSTED = trustedEntry(st);
  return one;
}

bool REMOVEOWNFOLDER(const std::string& parent, const std::string& name, std::vector<std::string>* left) {
  const std::string path = parent + "/" + name;
  const int parentFd = openFolder(parent, true);
  if (parentFd < 0) {
    left->push_back(parent);
    return false;
  }
  struct stat st;
  if (fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    close(parentFd);
    return errno == ENOENT;
  }
  const int fd = S_ISDIR(st.st_mode) && trustedEntry(st) ? openFolder(name, true, parentFd) : -1;
  struct stat opened;
  DIR* dir = fd >= 0 && fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev
                 ? fdopendir(fd)
                 : nullptr;
  if (!dir) {
    if (fd >= 0) close(fd);
    close(parentFd);
    left->push_back(path);
    return false;
  }
  bool whole = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string inside = entry->d_name;
    if (inside == "." || inside == "..") continue;
    struct stat one;
    // Inside a folder of ours a regular file is a name of ours (a hard link of a game file
    // may belong to whoever saved it last); removing a name never reaches a file elsewhere.
    const bool removable = fstatat(dirfd(dir), inside.c_str(), &one, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISREG(one.st_mode);
    if (!removable || unlinkat(dirfd(dir), inside.c_str(), 0) != 0) {
      whole = false;
      left->push_back(path + "/" + inside);
    }
  }
  closedir(dir);
  whole = whole && unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
  close(parentFd);
  return whole;
}

bool REMOVEOWNFILE(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && trustedEntry(st) && unlink(path.c_str()) == 0;
}

std::string LASTERROR() { return std::strerror(lastFailure); }

bool LASTERRORDENIED() { return lastFailure == EACCES || lastFailure == EPERM || lastFailure == EROFS; }

bool READTRUSTEDFILE(const std::string& name, size_t maxLength, std::string* text) {
  const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= maxLength &&
            trustedEntry(st);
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
