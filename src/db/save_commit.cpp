#include "db/save_commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "db/file_layer.h"
#include "db/game_files.h"

const char MANIFESTNAME[] = ".rinktool-save";

namespace {

constexpr char HEADER[] = "rinktool-save 1";
constexpr char TRAILER[] = "end";

// The manifest: NUL-ended fields, the header, then the temporary and the target of each
// replacement, then the trailer. Paths may hold any byte but NUL.
std::string manifestText(const std::vector<STAGEDFILE>& files) {
  std::string text(HEADER, sizeof HEADER);
  for (const STAGEDFILE& file : files) {
    text.append(file.TEMPORARY.c_str(), file.TEMPORARY.size() + 1);
    text.append(file.TARGET.c_str(), file.TARGET.size() + 1);
  }
  text.append(TRAILER, sizeof TRAILER);
  return text;
}

struct Replacement {
  std::string temporary, target;
};

// The replacements a manifest names; false when it is not one of ours, or names a file
// that is no temporary of a save beside its target.
bool parseManifest(const std::string& text, std::vector<Replacement>* out) {
  std::vector<std::string> fields;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    if (end == std::string::npos) return false;
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() < 2 || fields.front() != HEADER || fields.back() != TRAILER || fields.size() % 2)
    return false;
  for (size_t i = 1; i + 1 < fields.size(); i += 2) {
    const Replacement r{fields[i], fields[i + 1]};
    if (FOLDEROF(r.temporary) != FOLDEROF(r.target) || BASENAMEOF(r.target).empty() ||
        !ISTEMPORARYOF(BASENAMEOF(r.temporary), BASENAMEOF(r.target)))
      return false;
    out->push_back(r);
  }
  return true;
}

bool readManifest(std::string* text) {
  const int fd = open(MANIFESTNAME, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Only a manifest the saving user, root or the folder's owner wrote is acted on.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 20) && TRUSTEDOWNER(st.st_uid);
  char buffer[4096];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

// A rename may fail for a moment (an interrupted call, a busy network folder); a second
// try costs nothing.
bool replaceWithRetry(const std::string& from, const std::string& to) {
  for (int attempt = 0; attempt < 3; ++attempt)
    if (REPLACEFILE(from, to)) return true;
  return false;
}

bool writeManifest(const std::vector<STAGEDFILE>& files) {
  STAGEDFILE manifest;
  manifest.TARGET = MANIFESTNAME;
  const std::string text = manifestText(files);
  const int fd = CREATETEMPORARY(manifest.TARGET, &manifest.TEMPORARY);
  if (fd < 0) return false;
  bool ok = WRITEALL(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size()) && FLUSHFILE(fd);
  ok = close(fd) == 0 && ok;
  ok = ok && REPLACEFILE(manifest.TEMPORARY, MANIFESTNAME);
  if (!ok) {
    unlink(manifest.TEMPORARY.c_str());
    return false;
  }
  SYNCFOLDER(".");
  return true;
}

// Removes temporary files of saves: in the game folder, those of every saved file and of
// the manifest; beside the target of a saved file that is a link, that target's.
void removeLeftovers() {
  DIR* dir = opendir(".");
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) names.push_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : names) {
    if (name.size() > 8 && name[0] == '.') {
      const std::string target = name.substr(1, name.size() - 8);
      if ((ISSAVEDFILENAME(target) || target == MANIFESTNAME) &&
          ISTEMPORARYOF(name, target))
        unlink(name.c_str());
    }
    struct stat st;
    if (!ISSAVEDFILENAME(name) || lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) continue;
    const std::string target = RESOLVELINKS(name);
    if (target.empty() || FOLDEROF(target) == ".") continue;
    DIR* other = opendir(FOLDEROF(target).c_str());
    if (!other) continue;
    std::vector<std::string> inOther;
    while (const dirent* entry = readdir(other)) inOther.push_back(entry->d_name);
    closedir(other);
    for (const std::string& candidate : inOther)
      if (ISTEMPORARYOF(candidate, BASENAMEOF(target))) unlink((FOLDEROF(target) + "/" + candidate).c_str());
  }
}

}  // namespace

COMMITOUTCOME COMMITSTAGED(const std::vector<STAGEDFILE>& files, std::string* failed) {
  // The temporary files' own names must be durable before the manifest counts on them.
  std::set<std::string> folders;
  for (const STAGEDFILE& file : files) folders.insert(FOLDEROF(file.TARGET));
  for (const std::string& folder : folders) SYNCFOLDER(folder);
  if (!writeManifest(files)) {
    *failed = MANIFESTNAME;
    return COMMITOUTCOME::NOTCOMMITTED;
  }
  for (const STAGEDFILE& file : files) {
    if (!replaceWithRetry(file.TEMPORARY, file.TARGET)) {
      *failed = file.NAME;
      return COMMITOUTCOME::INCOMPLETE;
    }
  }
  for (const std::string& folder : folders) SYNCFOLDER(folder);
  unlink(MANIFESTNAME);
  SYNCFOLDER(".");
  return COMMITOUTCOME::DONE;
}

bool SAVEPENDING() {
  struct stat st;
  return lstat(MANIFESTNAME, &st) == 0;
}

RECOVERY RECOVERSAVE(std::string* failed) {
  RECOVERY result = RECOVERY::NOTHING;
  struct stat st;
  if (lstat(MANIFESTNAME, &st) == 0) {
    std::string text;
    std::vector<Replacement> replacements;
    if (!readManifest(&text) || !parseManifest(text, &replacements)) {
      *failed = MANIFESTNAME;
      return RECOVERY::FAILED;
    }
    std::set<std::string> folders;
    for (const Replacement& r : replacements) {
      folders.insert(FOLDEROF(r.target));
      struct stat temporary;
      // A temporary file that is gone has been put in place already.
      if (lstat(r.temporary.c_str(), &temporary) != 0) continue;
      if (!S_ISREG(temporary.st_mode) || !replaceWithRetry(r.temporary, r.target)) {
        *failed = r.target;
        return RECOVERY::FAILED;
      }
    }
    for (const std::string& folder : folders) SYNCFOLDER(folder);
    unlink(MANIFESTNAME);
    SYNCFOLDER(".");
    result = RECOVERY::COMPLETED;
  }
  removeLeftovers();
  return result;
}
