// The Windows side of saving. Differences from the POSIX side: the league's lock is a
// byte lock on a file .rinktool-lock in the folder (Windows cannot lock a folder); links
// are not followed (a save replaces the name itself); owners and permissions are not
// copied (a new file takes its folder's, as any file made there does); a folder cannot be
// flushed, and each rename is made durable by MOVEFILE_WRITE_THROUGH instead.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <ctime>

#include "db/file_layer.h"
#include "db/wide_names.h"

namespace {

HANDLE lockHandle = INVALID_HANDLE_VALUE;

HANDLE handleOf(FILEHANDLE file) { return reinterpret_cast<HANDLE>(file); }

// Six letters or digits, different on every call, for names nobody else picks.
std::string sixCharacters() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static uint64_t state = 0;
  if (state == 0) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    state = static_cast<uint64_t>(counter.QuadPart) ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
            0x9E3779B97F4A7C15ull;
  }
  std::string text;
  for (int i = 0; i < 6; ++i) {
    state ^= state << 13;  // xorshift64
    state ^= state >> 7;
    state ^= state << 17;
    text += alphabet[state % (sizeof alphabet - 1)];
  }
  return text;
}

// What Windows reports while another program (a virus scanner, the search indexer, the
// game) has a file open for a moment.
bool momentary(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

}  // namespace

FOLDERLOCK LOCKFOLDER(const std::string& folder) {
  UNLOCKFOLDER();
  // Reading is enough to lock, so a league on a read-only folder that already has the file
  // is locked too. Other copies may open it (the byte lock is what excludes them), but
  // nobody may remove it while it is held: a new file of that name would be a second lock.
  HANDLE file = CreateFileW(WIDENAME(folder + "/.rinktool-lock").c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return FOLDERLOCK::UNSUPPORTED;
  OVERLAPPED at {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? FOLDERLOCK::BUSY : FOLDERLOCK::UNSUPPORTED;
  }
  lockHandle = file;
  return FOLDERLOCK::HELD;
}

void UNLOCKFOLDER() {
  if (lockHandle != INVALID_HANDLE_VALUE) CloseHandle(lockHandle);  // closing releases the lock
  lockHandle = INVALID_HANDLE_VALUE;
}

std::string RESOLVELINKS(const std::string& name) { return name; }

FILEATTRIBUTES ATTRIBUTESOF(const std::string& path) {
  FILEATTRIBUTES attributes;
  const DWORD flags = GetFileAttributesW(WIDENAME(path).c_str());
  if (flags == INVALID_FILE_ATTRIBUTES) return attributes;
  attributes.EXISTS = true;
  attributes.REGULAR = !(flags & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
  attributes.WRITABLE = !(flags & FILE_ATTRIBUTE_READONLY);
  return attributes;
}

FILEHANDLE CREATETEMPORARY(const std::string& target, std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = FOLDEROF(target) + "/." + BASENAMEOF(target) + "." + sixCharacters();
    HANDLE file = CreateFileW(WIDENAME(*temporary).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<FILEHANDLE>(file);
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return NOFILE;
}

bool KEEPATTRIBUTES(FILEHANDLE, const FILEATTRIBUTES&) { return true; }

bool WRITEALL(FILEHANDLE file, const uint8_t* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    const DWORD chunk = static_cast<DWORD>(length - done < (1u << 30) ? length - done : (1u << 30));
    DWORD n = 0;
    if (!WriteFile(handleOf(file), bytes + done, chunk, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

bool FLUSHFILE(FILEHANDLE file) { return FlushFileBuffers(handleOf(file)) != 0; }

bool CLOSEFILE(FILEHANDLE file) { return CloseHandle(handleOf(file)) != 0; }

void SYNCFOLDER(const std::string&) {}

bool REPLACEFILE(const std::string& from, const std::string& to) {
  const std::wstring source = WIDENAME(from), target = WIDENAME(to);
  // Another program holding the old file for a moment is waited for, half a second at most.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (!momentary(GetLastError())) return false;
    Sleep(25);
  }
  return false;
}

bool LINKORCOPY(const std::string& from, const std::string& to) {
  const std::wstring source = WIDENAME(from), link = WIDENAME(to);
  if (CreateHardLinkW(link.c_str(), source.c_str(), nullptr)) return true;
  // FAT and network folders have no hard links: a copy, flushed as a staged file is.
  if (!CopyFileW(source.c_str(), link.c_str(), TRUE)) return false;
  SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_NORMAL);  // a copy of a read-only file can be removed
  HANDLE copy = CreateFileW(link.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool ok = copy != INVALID_HANDLE_VALUE && FlushFileBuffers(copy);
  if (copy != INVALID_HANDLE_VALUE) CloseHandle(copy);
  if (!ok) DeleteFileW(link.c_str());
  return ok;
}

bool REMOVEFILE(const std::string& path) { return DeleteFileW(WIDENAME(path).c_str()) != 0; }

bool REMOVEFOLDER(const std::string& path) { return RemoveDirectoryW(WIDENAME(path).c_str()) != 0; }

ENTRYKIND ENTRYKINDOF(const std::string& path) {
  const DWORD flags = GetFileAttributesW(WIDENAME(path).c_str());
  if (flags == INVALID_FILE_ATTRIBUTES) return ENTRYKIND::MISSING;
  if (flags & FILE_ATTRIBUTE_REPARSE_POINT) return ENTRYKIND::LINK;
  if (flags & FILE_ATTRIBUTE_DIRECTORY) return ENTRYKIND::FOLDER;
  return flags & FILE_ATTRIBUTE_DEVICE ? ENTRYKIND::OTHER : ENTRYKIND::REGULAR;
}

bool MAKEFOLDER(const std::string& path) {
  return CreateDirectoryW(WIDENAME(path).c_str(), nullptr) || ENTRYKINDOF(path) == ENTRYKIND::FOLDER;
}

std::string MAKETEMPORARYFOLDER(const std::string& prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = prefix + sixCharacters();
    if (CreateDirectoryW(WIDENAME(path).c_str(), nullptr)) return path;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

bool READTRUSTEDFILE(const std::string& name, size_t maxLength, std::string* text) {
  // FILE_FLAG_OPEN_REPARSE_POINT: a link is opened as itself, and then refused.
  HANDLE file = CreateFileW(WIDENAME(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
            !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            info.nFileSizeHigh == 0 && info.nFileSizeLow <= maxLength;
  char buffer[4096];
  while (ok) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) ok = false;
    if (!ok || n == 0) break;
    text->append(buffer, n);
    ok = text->size() <= maxLength;
  }
  CloseHandle(file);
  return ok;
}

std::tm LOCALTIMEOF(std::time_t when) {
  std::tm local {};
  localtime_s(&local, &when);
  return local;
}
