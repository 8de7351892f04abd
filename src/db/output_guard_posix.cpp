// Whether list output would reach a game file or one of the editor's own files, on a POSIX
// system: through symbolic links (followed by hand, so that a link to a missing file counts
// too), hard links and any spelling of a folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "db/game_files.h"
#include "db/league_names.h"
#include "db/os_files.h"
#include "db/output_guard.h"

namespace {

using FileId = std::pair<dev_t, ino_t>;
FileId idOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// A folder opened only to be looked at: no read permission is needed where the system allows.
int openFolder(int at, const char* name) {
#ifdef O_PATH
  return openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
}

// What the output must not reach in the game folder.
struct League {
  std::set<FileId> gameFiles;             // all the program loaded, all it would save
  std::set<FileId> ownFiles;              // the manifest, lock, journal, temporaries, backups
  std::set<FileId> ownFolders;            // the backup folder
};

// Every regular file at any depth below the open folder fd (closed here); links are not
// followed, and a tree planted to be endless is cut off.
void addFilesBelow(int fd, int depth, size_t* budget, std::set<FileId>* ids) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || *budget == 0) continue;
    --*budget;
    struct stat st {};
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode)) ids->insert(idOf(st));
    if (S_ISDIR(st.st_mode) && depth < 16) {
      const int sub = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) addFilesBelow(sub, depth + 1, budget, ids);
    }
  }
  closedir(dir);
}

League leagueOf(const std::string& folder) {
  League league;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return league;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const bool game = ISGAMEFILENAME(name), own = ISLEAGUEMACHINERYNAME(name);
    if (!game && !own) continue;
    struct stat st {};
    if (fstatat(dirfd(dir), name.c_str(), &st, 0) != 0) continue;
    if (game) league.gameFiles.insert(idOf(st));
    if (!own) continue;
    if (!S_ISDIR(st.st_mode)) {
      league.ownFiles.insert(idOf(st));
      continue;
    }
    // The backup folder (it is never a link when saving uses it; if one is planted, what
    // it leads to is refused too).
    league.ownFolders.insert(idOf(st));
    const int sub = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t budget = 100000;
    if (sub >= 0) addFilesBelow(sub, 0, &budget, &league.ownFiles);
  }
  closedir(dir);
  return league;
}

// Whether the open folder fd is one of folders or lies anywhere below one, by the folders'
// identities: every spelling and every link of a folder leads to the same ones.
bool isWithin(int fd, const std::set<FileId>& folders) {
  if (folders.empty()) return false;
  int at = dup(fd);
  for (int depth = 0; at >= 0 && depth < 4096; ++depth) {
    struct stat here {}, up {};
    const int parent = fstat(at, &here) == 0 ? openFolder(at, "..") : -1;
    close(at);
    if (folders.count(idOf(here))) {
      if (parent >= 0) close(parent);
      return true;
    }
    if (parent < 0 || fstat(parent, &up) != 0 || idOf(up) == idOf(here)) {  // the root
      if (parent >= 0) close(parent);
      return false;
    }
    at = parent;
  }
  if (at >= 0) close(at);
  return false;
}

// Follows target through its folders' links, "..", and its own chain of symbolic links
// (also to a target that does not exist). Every name met on the way is added to names;
// the result is the path the output would reach.
std::string followTarget(std::string path, std::vector<std::string>* names) {
  names->push_back(BASENAMEOF(path));
  for (int hops = 0; hops < 40; ++hops) {
    const std::string base = BASENAMEOF(path);
    if (base.empty() || base == "." || base == "..") return path;  // a folder
    char folder[PATH_MAX];
    if (!realpath(FOLDEROF(path).c_str(), folder)) return path;  // the open fails too
    const std::string full = std::string(folder) + (folder[1] ? "/" : "") + base;
    struct stat st {};
    if (lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return full;
    char target[PATH_MAX];
    const ssize_t n = readlink(full.c_str(), target, sizeof target - 1);
    if (n < 0) return full;
    target[n] = '\0';
    names->push_back(BASENAMEOF(target));
    path = target[0] == '/' ? std::string(target) : std::string(folder) + "/" + target;
  }
  return path;
}

using Reach = OUTPUTREACH;

Reach reachedFile(const struct stat& st, const League& league) {
  if (league.gameFiles.count(idOf(st))) return Reach::GAMEFILE;
  return league.ownFiles.count(idOf(st)) ? Reach::OWNFILE : Reach::NOTHING;
}

Reach checkPath(const std::string& target, const League& league) {
  std::vector<std::string> names;
  const std::string reached = followTarget(target, &names);
  for (const std::string& name : names)
    if (ISGAMEFILENAME(name)) return Reach::GAMEFILE;
  for (const std::string& name : names)
    if (ISLEAGUEMACHINERYNAME(name)) return Reach::OWNFILE;
  // The folders on the way, as they really are: another league's backup folder too.
  for (std::string folder = FOLDEROF(reached); folder != "." && folder != "/"; folder = FOLDEROF(folder))
    if (ISLEAGUEMACHINERYNAME(BASENAMEOF(folder))) return Reach::OWNFILE;
  struct stat st {};
  if (stat(reached.c_str(), &st) == 0 && reachedFile(st, league) != Reach::NOTHING) return reachedFile(st, league);
  const int folder = openFolder(AT_FDCWD, FOLDEROF(reached).c_str());
  const bool inBackup = folder >= 0 && isWithin(folder, league.ownFolders);
  if (folder >= 0) close(folder);
  return inBackup ? Reach::OWNFILE : Reach::NOTHING;
}

Reach checkOpened(const OUTPUTFILE& opened, const League& league) {
  struct stat st {};
  if (fstat(opened.fd, &st) == 0 && reachedFile(st, league) != Reach::NOTHING) return reachedFile(st, league);
  if (opened.folder < 0) return Reach::NOTHING;
  const int folder = static_cast<int>(opened.folder);
  if (isWithin(folder, league.ownFolders)) return Reach::OWNFILE;
  // The file the temporary is to replace, as it is now.
  if (fstatat(folder, BASENAMEOF(opened.target).c_str(), &st, 0) == 0) return reachedFile(st, league);
  return Reach::NOTHING;
}

}  // namespace

std::string OUTPUTREFUSAL(const std::string& target, const std::string& gameFolder, const OUTPUTFILE* opened) {
  const League league = leagueOf(gameFolder);
  Reach reach = checkPath(target, league);
  if (reach == Reach::NOTHING && opened) reach = checkOpened(*opened, league);
  return OUTPUTREFUSALTEXT(reach, target);
}
