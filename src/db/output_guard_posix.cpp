// Whether list output would reach a game file, on a POSIX system: through symbolic links
// (followed by hand, so that a link to a missing file counts too) and hard links.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "db/game_files.h"
#include "db/output_guard.h"

namespace {

std::string lastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

using FileId = std::pair<dev_t, ino_t>;

// Every file of the game folder that bears a game file's name: all the program loaded,
// all it would save.
std::set<FileId> leagueFiles(const std::string& folder) {
  std::set<FileId> ids;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return ids;
  while (const dirent* entry = readdir(dir)) {
    if (!ISGAMEFILENAME(entry->d_name)) continue;
    struct stat st {};
    if (stat((folder + "/" + entry->d_name).c_str(), &st) == 0) ids.insert({st.st_dev, st.st_ino});
  }
  closedir(dir);
  return ids;
}

// Follows target through its folders' links, "..", and its own chain of symbolic links
// (also to a target that does not exist). Every name met on the way is added to names;
// the result is the path the output would reach.
std::string followTarget(std::string path, std::vector<std::string>* names) {
  names->push_back(lastPart(path));
  for (int hops = 0; hops < 40; ++hops) {
    const std::string base = lastPart(path);
    if (base.empty() || base == "." || base == "..") return path;  // a folder
    char folder[PATH_MAX];
    if (!realpath(folderPart(path).c_str(), folder)) return path;  // the open fails too
    const std::string full = std::string(folder) + (folder[1] ? "/" : "") + base;
    struct stat st {};
    if (lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return full;
    char target[PATH_MAX];
    const ssize_t n = readlink(full.c_str(), target, sizeof target - 1);
    if (n < 0) return full;
    target[n] = '\0';
    names->push_back(lastPart(target));
    path = target[0] == '/' ? std::string(target) : std::string(folder) + "/" + target;
  }
  return path;
}

}  // namespace

std::string GAMEFILEREFUSAL(const std::string& target, const std::string& gameFolder, int openFd) {
  const std::string refusal = "'" + target + "' is a game file";
  std::vector<std::string> names;
  const std::string reached = followTarget(target, &names);
  for (const std::string& name : names)
    if (ISGAMEFILENAME(name)) return refusal;

  const std::set<FileId> league = leagueFiles(gameFolder);
  struct stat st {};
  if (stat(reached.c_str(), &st) == 0 && league.count({st.st_dev, st.st_ino})) return refusal;
  if (openFd >= 0 && fstat(openFd, &st) == 0 && league.count({st.st_dev, st.st_ino})) return refusal;
  return {};
}
