// The Windows side of saving. Differences from the POSIX side: the league's lock is a
// byte lock on a file .rinktool-lock in the folder (Windows cannot lock a folder); links
// are not followed (a save replaces the name itself); owners and permissions are not
// copied (a new file takes its folder's, as any file made there does); a folder cannot be
// flushed, and each rename is made durable by MOVEFILE_WRITE_THROUGH instead.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <ctime>

#include "db/league_names.h"
#include "db/os_files.h"
#include "db/wide_names.h"

namespace {

HANDLE lockHandle = INVALID_HANDLE_VALUE;
std::string lockPath;
DWORD lastFailure = 0;  // the error of the last failure this layer reports through LASTERROR

bool failWith(DWORD error) {
  lastFailure = error;
  return false;
}

// The system's message for an error, on one line and without its full stop.
std::string messageOf(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n && text ? NARROWNAME(text) : std::string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ' ||
                              message.back() == '.'))
    message.pop_back();
  for (char& c : message)
    if (c == '\r' || c == '\n') c = ' ';
  return message.empty() ? "error " + std::to_string(error) : message;
}

// A name opened as itself: a reparse point (a link, a junction) is not followed, and a
// folder opens too. Without FILE_SHARE_DELETE, nobody renames or removes it while it is
// open, so a name checked through the handle stays the same file until it is closed.
HANDLE openAsItself(const std::string& path, DWORD access, bool shareDelete = true) {
  return CreateFileW(WIDENAME(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | (shareDelete ? FILE_SHARE_DELETE : 0), nullptr,
                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

struct FileIdentity {
  DWORD volume = 0;
  uint64_t index = 0;
  bool link = false;
  bool folder = false;
};
bool identityOf(HANDLE file, FileIdentity* id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  id->link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  id->folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

ENTRYKIND kindOfAttributes(DWORD flags) {
  if (flags & FILE_ATTRIBUTE_REPARSE_POINT) return ENTRYKIND::LINK;
  if (flags & FILE_ATTRIBUTE_DIRECTORY) return ENTRYKIND::FOLDER;
  return flags & FILE_ATTRIBUTE_DEVICE ? ENTRYKIND::OTHER : ENTRYKIND::REGULAR;
}

// A real folder, opened as itself and held so that it cannot be renamed or replaced while
// this program works in it; INVALID_HANDLE_VALUE for a link, anything else, or none.
HANDLE holdFolder(const std::string& path) {
  const DWORD flags = GetFileAttributesW(WIDENAME(path).c_str());
  if (flags == INVALID_FILE_ATTRIBUTES) {
    failWith(GetLastError());
    return INVALID_HANDLE_VALUE;
  }
  if (kindOfAttributes(flags) != ENTRYKIND::FOLDER) {
    failWith(ERROR_DIRECTORY);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE folder = openAsItself(path, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, false);
  if (folder == INVALID_HANDLE_VALUE) {
    failWith(GetLastError());
    return INVALID_HANDLE_VALUE;
  }
  FileIdentity id;
  if (!identityOf(folder, &id) || id.link || !id.folder) {
    CloseHandle(folder);
    failWith(ERROR_DIRECTORY);
    return INVALID_HANDLE_VALUE;
  }
  return folder;
}

// Whether a name stands for a real folder (not a link to one).
bool isRealFolder(const std::string& path) {
  HANDLE folder = holdFolder(path);
  if (folder == INVALID_HANDLE_VALUE) return false;
  CloseHandle(folder);
  return true;
}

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

FOLDERLOCK LOCKFOLDER(const std::string& folder, std::string* reason) {
  UNLOCKFOLDER();
  const auto unsupported = [&](const std::string& why) {
    if (reason) *reason = why;
    return FOLDERLOCK::UNSUPPORTED;
  };
  const std::string path = folder + "/" + LOCKFILENAME;
  // Reading is enough to lock, so a league on a read-only folder that already has the file
  // is locked too. Other copies may open it (the byte lock is what excludes them), but
  // nobody may remove it while it is held: a new file of that name would be a second lock.
  // A link in its place is opened as itself, and refused.
  HANDLE file = CreateFileW(WIDENAME(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return unsupported(messageOf(GetLastError()));
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info) || GetFileType(file) != FILE_TYPE_DISK ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    CloseHandle(file);
    return unsupported(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT ? "it is a link"
                                                                            : "it is not a regular file");
  }
  OVERLAPPED at {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return FOLDERLOCK::BUSY;
    return unsupported(messageOf(error));
  }
  lockHandle = file;
  lockPath = path;
  return FOLDERLOCK::HELD;
}

void UNLOCKFOLDER() {
  if (lockHandle != INVALID_HANDLE_VALUE) CloseHandle(lockHandle);  // closing releases the lock
  lockHandle = INVALID_HANDLE_VALUE;
  lockPath.clear();
}

bool LOCKSTILLHELD() {
  if (lockHandle == INVALID_HANDLE_VALUE) return false;
  FileIdentity held, named;
  if (!identityOf(lockHandle, &held)) return false;
  HANDLE file = openAsItself(lockPath, 0);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool same = identityOf(file, &named) && !named.link && !named.folder && held.volume == named.volume &&
                    held.index == named.index;
  CloseHandle(file);
  return same;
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
    const DWORD error = GetLastError();
    failWith(error);
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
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

bool WRITENEWFILE(const std::string& path, const std::string& text) {
  // The folder is held while the file is made, so it cannot be swapped for a link meanwhile.
  HANDLE folder = holdFolder(FOLDEROF(path));
  if (folder == INVALID_HANDLE_VALUE) return false;
  HANDLE file = CreateFileW(WIDENAME(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (!ok) failWith(GetLastError());
  ok = ok && WRITEALL(reinterpret_cast<FILEHANDLE>(file), reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
       FlushFileBuffers(file);
  if (file != INVALID_HANDLE_VALUE) ok = CloseHandle(file) && ok;
  if (!ok && file != INVALID_HANDLE_VALUE) DeleteFileW(WIDENAME(path).c_str());
  CloseHandle(folder);
  return ok;
}

bool RENAMEINFOLDER(const std::string& folder, const std::string& from, const std::string& to) {
  HANDLE held = holdFolder(folder);
  if (held == INVALID_HANDLE_VALUE) return false;
  // No MOVEFILE_REPLACE_EXISTING: a name in use makes it fail.
  const bool ok = MoveFileExW(WIDENAME(folder + "/" + from).c_str(), WIDENAME(folder + "/" + to).c_str(),
                              MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) failWith(GetLastError());
  CloseHandle(held);
  return ok;
}

bool REMOVEFILE(const std::string& path) { return DeleteFileW(WIDENAME(path).c_str()) != 0; }

bool REMOVEFOLDER(const std::string& path) { return RemoveDirectoryW(WIDENAME(path).c_str()) != 0; }

ENTRYKIND ENTRYKINDOF(const std::string& path) {
  const DWORD flags = GetFileAttributesW(WIDENAME(path).c_str());
  return flags == INVALID_FILE_ATTRIBUTES ? ENTRYKIND::MISSING : kindOfAttributes(flags);
}

bool MAKEFOLDER(const std::string& path) {
  if (!CreateDirectoryW(WIDENAME(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return failWith(GetLastError());
  // Something else of that name (a link to a folder elsewhere, a file) is not ours to fill.
  return isRealFolder(path) || failWith(ERROR_ALREADY_EXISTS);
}

std::string MAKETEMPORARYFOLDER(const std::string& prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = prefix + sixCharacters();
    if (CreateDirectoryW(WIDENAME(path).c_str(), nullptr)) {
      if (isRealFolder(path)) return path;
      failWith(ERROR_ALREADY_EXISTS);
      return {};
    }
    failWith(GetLastError());
    if (lastFailure != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

void SHAREWITHFOLDERGROUP(FILEHANDLE) {}

std::vector<FOLDERENTRY> FOLDERENTRIES(const std::string& folder, bool* real) {
  std::vector<FOLDERENTRY> entries;
  if (real) *real = false;
  HANDLE held = holdFolder(folder);
  if (held == INVALID_HANDLE_VALUE) return entries;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WIDENAME(folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    if (real) *real = true;
    do {
      FOLDERENTRY one;
      one.NAME = NARROWNAME(found.cFileName);
      if (one.NAME.empty() || one.NAME == "." || one.NAME == "..") continue;
      one.KIND = kindOfAttributes(found.dwFileAttributes);
      one.TRUSTED = true;
      entries.push_back(one);
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  CloseHandle(held);
  return entries;
}

FOLDERENTRY ENTRYOF(const std::string& path) {
  FOLDERENTRY one;
  one.NAME = BASENAMEOF(path);
  one.KIND = ENTRYKINDOF(path);
  one.TRUSTED = one.KIND != ENTRYKIND::MISSING;
  return one;
}

bool REMOVEOWNFOLDER(const std::string& parent, const std::string& name, std::vector<std::string>* left) {
  const std::string path = parent + "/" + name;
  // Both held while the folder is emptied: neither can be swapped for a link meanwhile.
  HANDLE parentHeld = holdFolder(parent);
  if (parentHeld == INVALID_HANDLE_VALUE) {
    left->push_back(parent);
    return false;
  }
  if (GetFileAttributesW(WIDENAME(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    CloseHandle(parentHeld);
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  HANDLE held = holdFolder(path);
  if (held == INVALID_HANDLE_VALUE) {
    CloseHandle(parentHeld);
    left->push_back(path);
    return false;
  }
  bool whole = true;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(WIDENAME(path + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    whole = false;
  } else {
    do {
      const std::string inside = NARROWNAME(found.cFileName);
      if (inside.empty() || inside == "." || inside == "..") continue;
      // Removing a name (never opening what it stands for) reaches no file elsewhere.
      const bool removable = kindOfAttributes(found.dwFileAttributes) == ENTRYKIND::REGULAR;
      if (!removable || !DeleteFileW(WIDENAME(path + "/" + inside).c_str())) {
        whole = false;
        left->push_back(path + "/" + inside);
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  CloseHandle(held);  // a folder held open cannot be removed
  whole = whole && RemoveDirectoryW(WIDENAME(path).c_str());
  CloseHandle(parentHeld);
  return whole;
}

bool REMOVEOWNFILE(const std::string& path) {
  const DWORD flags = GetFileAttributesW(WIDENAME(path).c_str());
  return flags != INVALID_FILE_ATTRIBUTES && kindOfAttributes(flags) == ENTRYKIND::REGULAR &&
         DeleteFileW(WIDENAME(path).c_str());
}

std::string LASTERROR() { return messageOf(lastFailure); }

bool LASTERRORDENIED() { return lastFailure == ERROR_ACCESS_DENIED || lastFailure == ERROR_WRITE_PROTECT; }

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
