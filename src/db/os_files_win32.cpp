// The Windows side of reading game files, folders, list output and scratch files, through
// the Win32 API with wide (UTF-16) names; saving's calls and the write loop are in
// os_files_saving_win32.cpp.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "db/os_files.h"
#include "db/wide_names.h"

namespace {

std::wstring widen(const std::string& text) { return WIDENAME(text); }
std::string narrow(const wchar_t* wide) { return NARROWNAME(wide); }

// Opens an existing file for reading; the game may hold it open meanwhile, and may even
// replace it, so every kind of sharing is allowed.
HANDLE openForReading(const std::string& name) {
  return CreateFileW(widen(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A disk file, not a device (PRN, CON, a named pipe). Folders do not open at all without
// FILE_FLAG_BACKUP_SEMANTICS.
bool isDiskFile(HANDLE file) { return GetFileType(file) == FILE_TYPE_DISK; }

ReadOutcome readOpen(HANDLE file, size_t maxLength, std::vector<uint8_t>* bytes) {
  if (!isDiskFile(file)) return ReadOutcome::OPENFAILED;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return ReadOutcome::READFAILED;
  if (static_cast<unsigned long long>(size.QuadPart) > maxLength) return ReadOutcome::TOOLARGE;
  try {
    bytes->resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return ReadOutcome::NOMEMORY;
  }
  size_t done = 0;
  while (done < bytes->size()) {
    DWORD n = 0;
    if (!ReadFile(file, bytes->data() + done, static_cast<DWORD>(bytes->size() - done), &n, nullptr) || n == 0)
      return ReadOutcome::READFAILED;
    done += n;
  }
  return ReadOutcome::READ;
}

}  // namespace

std::vector<std::string> FOLDERNAMES(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(widen(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = narrow(entry.cFileName);
    if (!name.empty() && name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return names;
}

PathKind PATHKIND(const std::string& name) {
  struct _stat64 st {};
  if (_wstat64(widen(name).c_str(), &st) != 0) return PathKind::MISSING;
  if (st.st_mode & _S_IFREG) return PathKind::REGULAR;
  return (st.st_mode & _S_IFCHR) ? PathKind::DEVICE : PathKind::OTHER;
}

std::string UNIQUENAMEPART() {
  static unsigned counter = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  uint64_t x = static_cast<uint64_t>(now.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^
               (static_cast<uint64_t>(++counter) * 0x9E3779B97F4A7C15ull);
  return NAMEPARTOF(x);
}

namespace {

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EACCES;
  }
}

}  // namespace

bool OPENOUTPUT(const std::string& name, bool /*anyKind*/, OUTPUTFILE* out) {
  *out = OUTPUTFILE();
  out->target = name;
  // A device (PRN, COM1, NUL) is written as it is; an existing disk file must be writable,
  // as writing into it would need.
  HANDLE existing = CreateFileW(widen(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE && !isDiskFile(existing)) {
    out->fd = _open_osfhandle(reinterpret_cast<intptr_t>(existing), _O_WRONLY | _O_BINARY);
    if (out->fd < 0) CloseHandle(existing);
    return out->fd >= 0;
  }
  if (existing != INVALID_HANDLE_VALUE) {
    CloseHandle(existing);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    errno = errnoOf(GetLastError());
    return false;
  }
  const size_t separator = name.find_last_of("\\/:");
  const std::string folder = separator == std::string::npos ? "" : name.substr(0, separator + 1);
  const std::string base = separator == std::string::npos ? name : name.substr(separator + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = folder + "." + base.substr(0, 200) + ".out-" + UNIQUENAMEPART();
    HANDLE file = CreateFileW(widen(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      errno = errnoOf(GetLastError());
      return false;
    }
    out->fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (out->fd < 0) {
      CloseHandle(file);
      DeleteFileW(widen(temporary).c_str());
      errno = EACCES;
      return false;
    }
    out->temporary = temporary;
    return true;
  }
  errno = EEXIST;
  return false;
}

bool WRITEOUTPUT(const OUTPUTFILE& out, const std::string& text) {
  return WRITEALL(_get_osfhandle(out.fd), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool SYNCOUTPUT(OUTPUTFILE* out) {
  if (out->fd < 0) return true;  // flushed already
  bool done = true;
  if (!out->temporary.empty()) {
    const intptr_t handle = _get_osfhandle(out->fd);
    done = handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
    if (!done) errno = errnoOf(GetLastError());
  }
  done = _close(out->fd) == 0 && done;
  out->fd = -1;
  if (!done) ABANDONOUTPUT(out);
  return done;
}

bool PLACEOUTPUT(OUTPUTFILE* out) {
  if (out->temporary.empty()) return true;  // a direct output is in place as it is written
  if (!MoveFileExW(widen(out->temporary).c_str(), widen(out->target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    errno = errnoOf(GetLastError());
    ABANDONOUTPUT(out);
    return false;
  }
  *out = OUTPUTFILE();
  return true;
}

bool FINISHOUTPUT(OUTPUTFILE* out) { return SYNCOUTPUT(out) && PLACEOUTPUT(out); }

void ABANDONOUTPUT(OUTPUTFILE* out) {
  const int error = errno;
  if (out->fd >= 0) _close(out->fd);
  if (!out->temporary.empty()) DeleteFileW(widen(out->temporary).c_str());
  *out = OUTPUTFILE();
  errno = error;
}

ReadOutcome READWHOLEFILE(const std::string& name, size_t maxLength, std::vector<uint8_t>* bytes) {
  HANDLE file = openForReading(name);
  if (file == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());  // the reason, as the POSIX build gives it
    return ReadOutcome::OPENFAILED;
  }
  const ReadOutcome outcome = readOpen(file, maxLength, bytes);
  CloseHandle(file);
  return outcome;
}

bool MODIFICATIONTIME(const std::string& name, int64_t* nanoseconds) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(widen(name).c_str(), GetFileExInfoStandard, &data)) return false;
  // 100-nanosecond steps since 1601.
  const uint64_t ticks = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                         data.ftLastWriteTime.dwLowDateTime;
  *nanoseconds = static_cast<int64_t>(ticks - 116444736000000000ull) * 100;
  return true;
}

bool ISREADABLEFILE(const std::string& name) {
  HANDLE file = openForReading(name);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = isDiskFile(file);
  CloseHandle(file);
  return disk;
}

bool FILEIDENTITY(const std::string& path, FILEID* id) {
  // Folders open only with FILE_FLAG_BACKUP_SEMANTICS; no access is asked for.
  HANDLE file = CreateFileW(widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool CHANGEFOLDER(const std::string& path) { return _wchdir(widen(path).c_str()) == 0; }

std::string CURRENTFOLDERPATH() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring wide(n, L'\0');
  if (n == 0 || GetCurrentDirectoryW(n, wide.data()) != n - 1) return ".";
  return narrow(wide.c_str());
}

bool ISFULLPATH(const std::string& name) {
  // "C:x" is relative to the drive's own current folder: joined, it would name another
  // file, so it counts as full.
  return (name.size() >= 2 && name[1] == ':') || (!name.empty() && (name[0] == '/' || name[0] == '\\'));
}

std::string PATHFROM(const std::string& folder, const std::string& name) {
  if (ISFULLPATH(name)) return name;
  const char last = folder.empty() ? '\\' : folder.back();
  return last == '\\' || last == '/' ? folder + name : folder + "\\" + name;
}

HeldFolder::HeldFolder() {
  // Windows keeps the current folder open itself; its name is what can be gone back to.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring wide(n, L'\0');
  ok_ = n > 0 && GetCurrentDirectoryW(n, wide.data()) == n - 1;
  if (ok_) path_ = narrow(wide.c_str());
}

HeldFolder::~HeldFolder() { back(); }

bool HeldFolder::back() { return !ok_ || CHANGEFOLDER(path_); }

std::FILE* SCRATCHFILE() {
  // The C library's tmpfile() makes its file in the root of the drive, where a user may
  // not write; this one lies in the user's temporary folder.
  wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
  if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"rnk", 0, name)) return nullptr;
  HANDLE file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileW(name);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(fd, "w+b");
  if (!stream) _close(fd);
  return stream;
}

TextCapture::TextCapture() { stream_ = SCRATCHFILE(); }

TextCapture::~TextCapture() {
  if (stream_) std::fclose(stream_);
}

bool TextCapture::finish(std::string* text) {
  if (!stream_) return false;
  bool ok = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
  std::rewind(stream_);
  char chunk[4096];
  for (size_t n; ok && (n = std::fread(chunk, 1, sizeof chunk, stream_)) > 0;) text->append(chunk, n);
  ok = ok && std::ferror(stream_) == 0;
  ok = std::fclose(stream_) == 0 && ok;
  stream_ = nullptr;
  return ok;
}

void BINARYSTANDARDOUTPUT() {
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}
