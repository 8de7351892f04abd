// The game files on a POSIX system (Linux, macOS).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "db/file_system.h"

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

int OPENOUTPUT(const std::string& name, bool anyKind, bool* regular) {
  // O_NONBLOCK: a named pipe with no reader would otherwise hold the program for good.
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC | (anyKind ? 0 : O_NONBLOCK), 0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || (!anyKind && !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode)))) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  *regular = S_ISREG(st.st_mode);
  if (!anyKind) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool TRUNCATEOUTPUT(int fd) { return ftruncate(fd, 0) == 0; }

bool CLOSEOUTPUT(int fd) { return close(fd) == 0; }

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

namespace {

bool writeAll(int fd, const uint8_t* bytes, size_t length) {
  // Past the file-size limit (ulimit -f) a write must fail with EFBIG and be reported, not
  // end the program by SIGXFSZ.
  QuietWriteFailures quiet;
  size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WRITEOUTPUT(int fd, const std::string& text) {
  return writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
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

namespace {
// Nested guards share one saved state: the outermost saves and restores it.
int quietDepth = 0;
struct sigaction savedPipe, savedSize;
}  // namespace

QuietWriteFailures::QuietWriteFailures() {
  if (quietDepth++ > 0) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &savedPipe);
  sigaction(SIGXFSZ, &ignore, &savedSize);
}

QuietWriteFailures::~QuietWriteFailures() {
  if (--quietDepth > 0) return;
  sigaction(SIGPIPE, &savedPipe, nullptr);
  sigaction(SIGXFSZ, &savedSize, nullptr);
}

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
