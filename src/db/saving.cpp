// Saving: the five changeable tables to the main files, then to every save set.
#include "db/saving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "db/files.h"
#include "db/tables.h"

namespace {

std::string formatted(const char* format, const char* name) {
  char text[300];
  std::snprintf(text, sizeof text, format, name);
  return text;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name stands for: a symbolic link is followed to its target, so that the link
// stays a link and its target gets the new contents. Empty for a loop of links.
std::string resolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return {};
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' || path.find('/') == std::string::npos
               ? target
               : folderOf(path) + "/" + target;
  }
  return {};
}

bool writeAll(int fd, const uint8_t* bytes, size_t length) {
  // Past the file-size limit (ulimit -f) a write must fail with EFBIG and be reported, not
  // end the program by SIGXFSZ with the user's changes unsaved.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  bool ok = true;
  size_t done = 0;
  while (ok && done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  sigaction(SIGXFSZ, &old, nullptr);
  return ok;
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

enum class Outcome { Written, OpenFailed, WriteFailed };

// Replaces the file at path with length bytes: a temporary file in the same folder is
// written, flushed and renamed over it, so a failure at any step leaves the old file whole.
Outcome replaceFile(const std::string& name, const uint8_t* bytes, size_t length) {
  const std::string path = resolveLinks(name);
  if (path.empty()) return Outcome::OpenFailed;
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0))
    return Outcome::OpenFailed;

  const std::string folder = folderOf(path);
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "/." + base + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Outcome::OpenFailed;

  // The new file keeps the old one's mode (and, where permitted, its owner).
  bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : newFileMode()) == 0;
  if (ok && exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
    (void)!fchown(fd, st.st_uid, st.st_gid);
  ok = ok && writeAll(fd, bytes, length) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return Outcome::WriteFailed;
  }
  // Makes the rename itself durable. The new contents are in place already, so a folder
  // that cannot be flushed (some file systems refuse) is no reason to report a failure.
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)fsync(dirFd);
    close(dirFd);
  }
  return Outcome::Written;
}

}  // namespace

const SAVEDFILE SAVEDFILES[5] = {
    {&TEAMTABLE, "teams.db", "teams.%02d"},    {&CARTEAMTABLE, "carteams.db", "carteams.%02d"},
    {&SEASONTABLE, "season.db", "season.%02d"}, {&KEYTABLE, "key.db", "key.%02d"},
    {&ATTTABLE, "att.db", "att.%02d"},
};

int16_t DISKWRITE(const uint8_t* table, const char* name) {
  MESSAGE(formatted("Writing '%s'", name).c_str());
  switch (replaceFile(name, table, TABLELENGTH(table))) {
    case Outcome::Written:
      return 1;
    case Outcome::OpenFailed:
      MESSAGE(formatted("Couldn't open '%s' for writing", name).c_str());
      break;
    case Outcome::WriteFailed:
      MESSAGE(formatted("Write error on file '%s'", name).c_str());
      break;
  }
  WAITKEY();
  return 0;
}

void SAVE(int16_t confirm) {
  if (confirm && !ASK("Are you sure to save?")) return;
  for (const SAVEDFILE& file : SAVEDFILES)
    if (!DISKWRITE(*file.TABLE, SAVEFILENAME(file.MAINFILE).c_str())) return;
  for (int n = 0; n < MAXTEAMS && n < static_cast<int>(sizeof SAVETABLE); ++n) {
    if (!SAVETABLE[n]) continue;
    for (const SAVEDFILE& file : SAVEDFILES) {
      char name[24];
      std::snprintf(name, sizeof name, file.SETFORMAT, n);
      if (!DISKWRITE(*file.TABLE, SAVEFILENAME(name).c_str())) return;
    }
  }
  MODIFIED = 0;
  MESSAGE("Save completed");
  WAITKEY();
}
