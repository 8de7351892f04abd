#include "db/save_commit.h"

#include <cctype>
#include <set>

#include "db/file_layer.h"
#include "db/file_system.h"
#include "db/game_files.h"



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

// Only a manifest the saving user, root or the folder's owner wrote is acted on.
bool readManifest(std::string* text) { return READTRUSTEDFILE(MANIFESTNAME, (1 << 20) - 1, text); }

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
  const FILEHANDLE file = CREATETEMPORARY(manifest.TARGET, &manifest.TEMPORARY);
  if (file == NOFILE) return false;
  bool ok = WRITEALL(file, reinterpret_cast<const uint8_t*>(text.data()), text.size()) && FLUSHFILE(file);
  ok = CLOSEFILE(file) && ok;
  ok = ok && REPLACEFILE(manifest.TEMPORARY, MANIFESTNAME);
  if (!ok) {
    REMOVEFILE(manifest.TEMPORARY);
    return false;
  }
  SYNCFOLDER(".");
  return true;
}

// Removes temporary files of saves: in the game folder, those of every saved file and of
// the manifest; beside the target of a saved file that is a link, that target's.
void removeLeftovers() {
  for (const std::string& name : FOLDERNAMES(".")) {
    if (name.size() > 8 && name[0] == '.') {
      const std::string target = name.substr(1, name.size() - 8);
      if ((ISSAVEDFILENAME(target) || target == MANIFESTNAME) && ISTEMPORARYOF(name, target)) REMOVEFILE(name);
    }
    if (!ISSAVEDFILENAME(name) || ENTRYKINDOF(name) != ENTRYKIND::LINK) continue;
    const std::string target = RESOLVELINKS(name);
    if (target.empty() || FOLDEROF(target) == ".") continue;
    for (const std::string& candidate : FOLDERNAMES(FOLDEROF(target)))
      if (ISTEMPORARYOF(candidate, BASENAMEOF(target))) REMOVEFILE(FOLDEROF(target) + "/" + candidate);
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
  REMOVEFILE(MANIFESTNAME);
  SYNCFOLDER(".");
  return COMMITOUTCOME::DONE;
}

bool SAVEPENDING() { return ENTRYKINDOF(MANIFESTNAME) != ENTRYKIND::MISSING; }

RECOVERY RECOVERSAVE(std::string* failed) {
  RECOVERY result = RECOVERY::NOTHING;
  if (SAVEPENDING()) {
    std::string text;
    std::vector<Replacement> replacements;
    if (!readManifest(&text) || !parseManifest(text, &replacements)) {
      *failed = MANIFESTNAME;
      return RECOVERY::FAILED;
    }
    std::set<std::string> folders;
    for (const Replacement& r : replacements) {
      folders.insert(FOLDEROF(r.target));
      // A temporary file that is gone has been put in place already.
      const ENTRYKIND temporary = ENTRYKINDOF(r.temporary);
      if (temporary == ENTRYKIND::MISSING) continue;
      if (temporary != ENTRYKIND::REGULAR || !replaceWithRetry(r.temporary, r.target)) {
        *failed = r.target;
        return RECOVERY::FAILED;
      }
    }
    for (const std::string& folder : folders) SYNCFOLDER(folder);
    REMOVEFILE(MANIFESTNAME);
    SYNCFOLDER(".");
    result = RECOVERY::COMPLETED;
  }
  removeLeftovers();
  return result;
}
