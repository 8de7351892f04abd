// The POSIX side (Linux, macOS) of reading game files, folders, list output and scratch
// files; saving's calls and the write loop are in os_files_saving_posix.cpp.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "db/os_files.h"

std::vector<std::string> FOLDERNAMES(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

PathKind PATHKIND(const std::string& name) {
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return PathKind::MISSING;
  if (S_ISREG(st.st_mode)) return PathKind::REGULAR;
  return S_ISCHR(st.st_mode) ? PathKind::DEVICE : PathKind::OTHER;
}

namespace {

// Whether a link may be followed: the user's own, root's, or one of the owner of the folder
// it lies in. Anyone else who may write a shared folder could otherwise point a list the
// user writes there at any file of the user's.
bool trustedLink(const std::string& path, const struct stat& link) {
  struct stat folder {};
  return link.st_uid == geteuid() || link.st_uid == 0 ||
         (stat(FOLDEROF(path).c_str(), &folder) == 0 && folder.st_uid == link.st_uid);
}

// The path name's chain of symbolic links leads to (the last one may point at nothing);
// empty with errno set for a loop, or for a link of a user not trusted (EPERM).
std::string followLinks(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!trustedLink(path, st)) {
      errno = EPERM;
      return {};
    }
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) break;
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' || path.find('/') == std::string::npos ? target : FOLDEROF(path) + "/" + target;
  }
  errno = ELOOP;
  return {};
}

// Six characters for a temporary's name, different at every call.
}  // namespace

std::string UNIQUENAMEPART() {
  static unsigned counter = 0;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 20) ^
               (static_cast<uint64_t>(getpid()) << 40) ^ (static_cast<uint64_t>(++counter) * 0x9E3779B97F4A7C15ull);
  return NAMEPARTOF(x);
}

namespace {

// Closes fd keeping the errno of what failed before.
void closeKeepingError(int fd) {
  const int error = errno;
  close(fd);
  errno = error;
}

// A new temporary beside base in folder, with the old file's permission bits and group
// (old: null for a new file, which gets the mode the umask leaves).
bool makeTemporary(int folder, const std::string& base, const struct stat* old, OUTPUTFILE* out) {
  // A long name leaves room for the additions within the system's limit of a name.
  const std::string stem = "." + base.substr(0, 200) + ".out-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = stem + UNIQUENAMEPART();
    // Private until it has the old file's mode: the old file may be readable by its owner only.
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                          old ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    if (old) {
      // Only a member of the group may give it; the mode follows, since a change of group
      // may clear set-id bits. Set-id bits are not kept: a list is no program.
      if (fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // The user's own group then, as a file the user makes there gets.
      }
      if (fchmod(fd, old->st_mode & 0777) != 0) {
        const int error = errno;
        close(fd);
        unlinkat(folder, name.c_str(), 0);
        errno = error;
        return false;
      }
    }
    out->fd = fd;
    out->temporary = FOLDEROF(out->target) + "/" + name;
    return true;
  }
  errno = EEXIST;
  return false;
}

}  // namespace

namespace {

// A device (or, with anyKind, a pipe) takes the bytes as they come, reached as the system
// reaches it (also through links such as /dev/stdout, which lead to no path of their own).
bool openDirectly(const std::string& name, const struct stat& st, bool anyKind, OUTPUTFILE* out) {
  if (!anyKind && !S_ISCHR(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // O_NONBLOCK: a named pipe put in the device's place cannot hold the program.
  const int fd = open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (anyKind ? 0 : O_NONBLOCK));
  if (fd < 0) return false;
  struct stat opened {};
  if (!anyKind && (fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode))) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  if (!anyKind) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out->fd = fd;
  out->target = name;
  return true;
}

}  // namespace

bool OPENOUTPUT(const std::string& name, bool anyKind, OUTPUTFILE* out) {
  *out = OUTPUTFILE();
  struct stat reached {};
  const bool exists = stat(name.c_str(), &reached) == 0;
  if (exists && !S_ISREG(reached.st_mode)) return openDirectly(name, reached, anyKind, out);
  const std::string target = followLinks(name);
  if (target.empty()) return false;
  const std::string base = BASENAMEOF(target);
  if (base.empty() || base == "." || base == "..") {
    errno = EISDIR;
    return false;
  }
  const int folder = open(FOLDEROF(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  out->target = target;
  struct stat st {};
  const bool found = fstatat(folder, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!found && errno != ENOENT) {
    closeKeepingError(folder);
    return false;
  }
  // The links followed by hand must reach what the system reached: not so for a link that
  // was swapped meanwhile, or one the system makes to an open file that has no name left.
  if (found != exists || (found && (!S_ISREG(st.st_mode) || st.st_dev != reached.st_dev || st.st_ino != reached.st_ino))) {
    close(folder);
    *out = OUTPUTFILE();
    errno = found && S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
    return false;
  }
  // Replacing a file that may not be written would overrule its permission bits.
  if (found && faccessat(folder, base.c_str(), W_OK, AT_EACCESS) != 0) {
    closeKeepingError(folder);
    *out = OUTPUTFILE();
    return false;
  }
  if (!makeTemporary(folder, base, found ? &st : nullptr, out)) {
    closeKeepingError(folder);
    *out = OUTPUTFILE();
    return false;
  }
  out->folder = folder;
  return true;
}

bool SYNCOUTPUT(OUTPUTFILE* out) {
  if (out->fd < 0) return true;  // flushed already
  bool done = out->temporary.empty() || fsync(out->fd) == 0;
  done = close(out->fd) == 0 && done;
  out->fd = -1;
  if (!done) ABANDONOUTPUT(out);
  return done;
}

bool PLACEOUTPUT(OUTPUTFILE* out) {
  if (out->temporary.empty()) return true;  // a direct output is in place as it is written
  const int folder = static_cast<int>(out->folder);
  const bool done =
      renameat(folder, BASENAMEOF(out->temporary).c_str(), folder, BASENAMEOF(out->target).c_str()) == 0;
  if (!done) {
    ABANDONOUTPUT(out);
    return false;
  }
  fsync(folder);  // some file systems cannot flush a folder; the rename is done
  close(folder);
  *out = OUTPUTFILE();
  return true;
}

bool FINISHOUTPUT(OUTPUTFILE* out) { return SYNCOUTPUT(out) && PLACEOUTPUT(out); }

void ABANDONOUTPUT(OUTPUTFILE* out) {
  const int error = errno;
  if (out->fd >= 0) close(out->fd);
  if (!out->temporary.empty()) unlinkat(static_cast<int>(out->folder), BASENAMEOF(out->temporary).c_str(), 0);
  if (out->folder >= 0) close(static_cast<int>(out->folder));
  *out = OUTPUTFILE();
  errno = error;
}

namespace {

// Reads exactly length bytes; false on an error or an early end of file.
bool readExactly(int fd, uint8_t* into, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t n = read(fd, into + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

ReadOutcome readOpen(int fd, size_t maxLength, std::vector<uint8_t>* bytes) {
  struct stat st;
  // Only a regular file is a game file: a folder cannot be read, and a pipe or device
  // has no length (and could block the start for ever).
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return ReadOutcome::OPENFAILED;
  const off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0 || lseek(fd, 0, SEEK_SET) != 0) return ReadOutcome::READFAILED;
  if (static_cast<unsigned long long>(end) > maxLength) return ReadOutcome::TOOLARGE;
  try {
    bytes->resize(static_cast<size_t>(end));
  } catch (const std::bad_alloc&) {
    return ReadOutcome::NOMEMORY;
  }
  return readExactly(fd, bytes->data(), bytes->size()) ? ReadOutcome::READ : ReadOutcome::READFAILED;
}

}  // namespace

ReadOutcome READWHOLEFILE(const std::string& name, size_t maxLength, std::vector<uint8_t>* bytes) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer.
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadOutcome::OPENFAILED;
  const ReadOutcome outcome = readOpen(fd, maxLength, bytes);
  close(fd);
  return outcome;
}

bool MODIFICATIONTIME(const std::string& name, int64_t* nanoseconds) {
  struct stat st {};
  if (stat(name.c_str(), &st) != 0) return false;
  *nanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool ISREADABLEFILE(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // never waits
  if (fd < 0) return false;
  struct stat st;
  const bool file = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return file;
}

bool WRITEOUTPUT(const OUTPUTFILE& out, const std::string& text) {
  return WRITEALL(out.fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool FILEIDENTITY(const std::string& path, FILEID* id) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  id->volume = static_cast<uint64_t>(st.st_dev);
  id->index = static_cast<uint64_t>(st.st_ino);
  return true;
}

bool CHANGEFOLDER(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string CURRENTFOLDERPATH() {
  char* path = getcwd(nullptr, 0);
  const std::string text = path ? path : ".";
  std::free(path);
  return text;
}

bool ISFULLPATH(const std::string& name) { return !name.empty() && name[0] == '/'; }

std::string PATHFROM(const std::string& folder, const std::string& name) {
  if (ISFULLPATH(name)) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

HeldFolder::HeldFolder() {
  const int fd = open(".", O_RDONLY | O_CLOEXEC);
  handle_ = fd;
  ok_ = fd >= 0;
}

HeldFolder::~HeldFolder() {
  back();
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool HeldFolder::back() { return handle_ < 0 || fchdir(static_cast<int>(handle_)) == 0; }

std::FILE* SCRATCHFILE() { return std::tmpfile(); }

TextCapture::TextCapture() { stream_ = open_memstream(&buffer_, &size_); }

TextCapture::~TextCapture() {
  if (stream_) std::fclose(stream_);
  std::free(buffer_);
}

bool TextCapture::finish(std::string* text) {
  if (!stream_) return false;
  const bool ok = std::ferror(stream_) == 0;
  const bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (ok && closed && buffer_) text->assign(buffer_, size_);
  return ok && closed;
}

void BINARYSTANDARDOUTPUT() {}  // POSIX never translates line ends
