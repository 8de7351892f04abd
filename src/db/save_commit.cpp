// The commit of a save and its recovery.
//
// Invariants (each names the test that breaks when it is violated):
//  1. Every new file is staged and flushed before the manifest is written: a save stopped
//     before the manifest leaves every old file whole.
//     (SaveSet.AFailureAtAnyFileWritesNothing; e2e save_kill_test)
//  2. The manifest in place is the commit point: before it nothing is replaced, after it
//     every replacement it names is made, by this save or by the next start.
//     (SaveSet.AnInterruptedSaveIsCompletedAtTheNextStart; e2e save_kill_test)
//  3. The backup of every file a save replaces is in place before the manifest.
//     (e2e hostile_folders_test, second-save: the backup after a rename failed past the
//     commit point)
//  4. Only the copy that holds the league's lock completes a save, recovers, or removes
//     leftovers; a read-only copy touches nothing.
//     (SaveSet.AReadOnlyCopyTouchesNoLeftoverOfTheOther)
//  5. Recovery is idempotent, and acts only on a trusted manifest whose every name is a
//     bare name of a saved game file or of a temporary of one: no path, no "..". A
//     temporary that is gone counts as in place only when its target holds the bytes the
//     manifest records.
//     (SaveSet.AManifestThatIsNotOneOfOursIsNotActedOn,
//     SaveSet.RecoveryIsIdempotentAndAGoneTemporaryCountsOnlyWhenItsTargetHoldsIt; e2e
//     hostile_folders_test, manifest-*)
//  6. Nothing is removed or renamed through a link, and nothing of another user's is
//     removed: every entry is looked at as it is before it is touched.
//     (e2e hostile_folders_test: leftover-links, pruned-link, root-link;
//     SaveSet.ALinkOfAnotherUserIsRefused)
#include "db/save_commit.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "console/formatted.h"
#include "db/game_files.h"
#include "db/game_folder.h"
#include "db/known_files.h"
#include "db/os_files.h"

namespace {

constexpr char HEADER[] = "rinktool-save 2";
constexpr char TRAILER[] = "end";

// The manifest: NUL-ended fields, the header, then four fields for each replacement (the
// bare name of the game file, the bare name of its temporary beside the file that name
// stands for, and the new contents' size and hash), then the trailer.
std::string manifestText(const std::vector<STAGEDFILE>& files) {
  std::string text(HEADER, sizeof HEADER);
  const auto field = [&](const std::string& value) { text.append(value.c_str(), value.size() + 1); };
  for (const STAGEDFILE& file : files) {
    field(file.NAME);
    field(BASENAMEOF(file.TEMPORARY));
    field(std::to_string(file.SIZE));
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, file.HASH);
    field(hash);
  }
  field(TRAILER);
  return text;
}

struct Replacement {
  std::string name, temporary, target;  // target: the file name stands for now
  uint64_t size = 0, hash = 0;
};

bool bareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

bool parseNumber(const std::string& text, int base, uint64_t* value) {
  if (text.empty() || text.size() > 20) return false;
  char* end = nullptr;
  *value = std::strtoull(text.c_str(), &end, base);
  return end && *end == '\0' && text[0] != '-' && text[0] != '+';
}

// The replacements a manifest names; false when it is not one of ours, or names anything
// but saved game files of the league and their temporaries.
bool parseManifest(const std::string& text, std::vector<Replacement>* out) {
  std::vector<std::string> fields;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\0', at);
    if (end == std::string::npos) return false;
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() < 2 || fields.front() != HEADER || fields.back() != TRAILER || (fields.size() - 2) % 4)
    return false;
  for (size_t i = 1; i + 1 < fields.size(); i += 4) {
    Replacement r;
    r.name = fields[i];
    const std::string temporary = fields[i + 1];
    if (!bareName(r.name) || !bareName(temporary) || !ISSAVEDFILENAME(r.name) ||
        !parseNumber(fields[i + 2], 10, &r.size) || fields[i + 3].size() != 16 ||
        !parseNumber(fields[i + 3], 16, &r.hash))
      return false;
    // The name stands for its file through the user's own links only, as when it was saved.
    r.target = RESOLVELINKS(r.name);
    if (r.target.empty() || !ISTEMPORARYOF(temporary, BASENAMEOF(r.target))) return false;
    r.temporary = FOLDEROF(r.target) == "." ? temporary : FOLDEROF(r.target) + "/" + temporary;
    out->push_back(r);
  }
  return true;
}

// A rename may fail for a moment (an interrupted call, a busy network folder); a second
// try costs nothing.
bool replaceWithRetry(const std::string& from, const std::string& to) {
  for (int attempt = 0; attempt < 3; ++attempt)
    if (REPLACEFILE(from, to)) return true;
  return false;
}

bool writeManifest(const std::vector<STAGEDFILE>& files) {
  std::string temporary;
  const std::string text = manifestText(files);
  const FILEHANDLE file = CREATETEMPORARY(MANIFESTNAME, &temporary);
  if (file == NOFILE) return false;
  SHAREWITHFOLDERGROUP(file);  // another member of a group that shares the league may complete it
  bool ok = WRITEALL(file, reinterpret_cast<const uint8_t*>(text.data()), text.size()) && FLUSHFILE(file);
  ok = CLOSEFILE(file) && ok;
  ok = ok && REPLACEFILE(temporary, MANIFESTNAME);
  if (!ok) {
    REMOVEFILE(temporary);
    return false;
  }
  SYNCFOLDER(".");
  return true;
}

bool removeManifest() {
  const bool removed = REMOVEFILE(MANIFESTNAME);
  SYNCFOLDER(".");
  return removed;
}

// Whether a name in a folder is a temporary file of a save (of a saved file, of the
// manifest or of the journal).
bool isSaveTemporary(const std::string& name) {
  if (name.size() <= 8 || name[0] != '.') return false;
  const std::string target = name.substr(1, name.size() - 8);
  return (ISSAVEDFILENAME(target) || ISLEAGUEMACHINERYNAME(target)) && ISTEMPORARYOF(name, target);
}

// Removes temporary files of saves: in the game folder, those of every saved file and of
// the manifest; beside the target of a saved file that is one of the user's links, that
// target's. Only regular files of trusted users are removed; anything else of such a name
// is left alone and named in *left.
void removeLeftovers(std::vector<std::string>* left) {
  const auto removeIn = [&](const std::string& folder, const FOLDERENTRY& entry) {
    const std::string path = folder == "." ? entry.NAME : folder + "/" + entry.NAME;
    if (entry.KIND != ENTRYKIND::REGULAR || !entry.TRUSTED || !REMOVEOWNFILE(path)) left->push_back(path);
  };
  for (const FOLDERENTRY& entry : FOLDERENTRIES(".")) {
    if (isSaveTemporary(entry.NAME)) removeIn(".", entry);
    if (!ISSAVEDFILENAME(entry.NAME) || entry.KIND != ENTRYKIND::LINK) continue;
    const std::string target = RESOLVELINKS(entry.NAME);
    if (target.empty() || FOLDEROF(target) == ".") continue;
    for (const FOLDERENTRY& candidate : FOLDERENTRIES(FOLDEROF(target)))
      if (ISTEMPORARYOF(candidate.NAME, BASENAMEOF(target))) removeIn(FOLDEROF(target), candidate);
  }
}

}  // namespace

COMMITOUTCOME COMMITSTAGED(const std::vector<STAGEDFILE>& files, std::string* failed, size_t* replaced) {
  *replaced = 0;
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
    ++*replaced;
  }
  for (const std::string& folder : folders) SYNCFOLDER(folder);
  if (!removeManifest()) {
    *failed = MANIFESTNAME;
    return COMMITOUTCOME::MANIFESTLEFT;
  }
  return COMMITOUTCOME::DONE;
}

bool SAVEPENDING() { return ENTRYKINDOF(MANIFESTNAME) != ENTRYKIND::MISSING; }

std::string PENDINGSAVENOTICE() {
  if (!SAVEPENDING()) return {};
  const std::string manifest = GAMEFOLDERPATH(MANIFESTNAME);
  const FOLDERENTRY entry = ENTRYOF(MANIFESTNAME);
  std::string text;
  std::vector<Replacement> replacements;
  if (entry.KIND != ENTRYKIND::REGULAR || !entry.TRUSTED || !READTRUSTEDFILE(MANIFESTNAME, (1 << 20) - 1, &text) ||
      !parseManifest(text, &replacements))
    return FORMATTED("'%s' is waiting, but it is not a save this program completes; these are the files as they are "
                     "on disk", manifest.c_str());
  // A replacement is made when its temporary is gone (the rename is the whole of it).
  size_t made = 0;
  for (const Replacement& r : replacements) made += ENTRYKINDOF(r.temporary) == ENTRYKIND::MISSING;
  const std::string completes = "; the editor, or rinktool-import --apply, completes it";
  if (made == 0)
    return FORMATTED("an interrupted save is waiting ('%s'); these are the files as they were before it",
                     manifest.c_str()) + completes;
  if (made < replacements.size())
    return FORMATTED("an interrupted save is waiting ('%s'); these are the files as they are on disk, %s of its %s "
                     "files replaced and the others as they were before it",
                     manifest.c_str(), std::to_string(made).c_str(), std::to_string(replacements.size()).c_str()) +
           completes;
  return FORMATTED("an interrupted save is waiting ('%s'); every file of it is in place already, only its manifest is "
                   "left", manifest.c_str()) + completes;
}

RECOVERY RECOVERSAVE(std::string* failed, std::vector<std::string>* left) {
  std::vector<std::string> ignored;
  if (!left) left = &ignored;
  RECOVERY result = RECOVERY::NOTHING;
  if (SAVEPENDING()) {
    *failed = MANIFESTNAME;
    const FOLDERENTRY manifest = ENTRYOF(MANIFESTNAME);
    if (manifest.KIND != ENTRYKIND::REGULAR || !manifest.TRUSTED) return RECOVERY::FOREIGN;
    std::string text;
    std::vector<Replacement> replacements;
    if (!READTRUSTEDFILE(MANIFESTNAME, (1 << 20) - 1, &text)) return RECOVERY::FOREIGN;
    if (!parseManifest(text, &replacements)) return RECOVERY::BROKEN;
    // Every temporary is checked before the first rename, so that a manifest that does not
    // hold changes nothing.
    for (const Replacement& r : replacements) {
      *failed = r.name;
      const FOLDERENTRY temporary = ENTRYOF(r.temporary);
      if (temporary.KIND == ENTRYKIND::MISSING) {
        // Gone: it was put in place already, unless its target does not hold it.
        if (!READDISKSTATE(r.target).holds(r.size, r.hash)) return RECOVERY::FAILED;
        continue;
      }
      if (temporary.KIND != ENTRYKIND::REGULAR || !temporary.TRUSTED ||
          !READDISKSTATE(r.temporary).holds(r.size, r.hash))
        return RECOVERY::FAILED;
    }
    std::set<std::string> folders;
    for (const Replacement& r : replacements) {
      folders.insert(FOLDEROF(r.target));
      if (ENTRYKINDOF(r.temporary) == ENTRYKIND::MISSING) continue;
      if (!replaceWithRetry(r.temporary, r.target)) {
        *failed = r.name;
        return RECOVERY::FAILED;
      }
    }
    for (const std::string& folder : folders) SYNCFOLDER(folder);
    if (!removeManifest()) {
      *failed = MANIFESTNAME;
      return RECOVERY::FAILED;
    }
    failed->clear();
    result = RECOVERY::COMPLETED;
  }
  removeLeftovers(left);
  return result;
}

std::string RECOVERYFAILURE(RECOVERY outcome, const std::string& failed) {
  const std::string manifest = GAMEFOLDERPATH(MANIFESTNAME);
  switch (outcome) {
    case RECOVERY::FOREIGN:
      return FORMATTED("'%s' is a link or another user's: it is not acted on; move it out of the league folder "
                       "to open the league (the files are those of the last complete save)",
                       manifest.c_str());
    case RECOVERY::BROKEN:
      return FORMATTED("'%s' is not a save of this program's, or is damaged: move it out of the league folder "
                       "to open the league (the files are those of the last complete save)",
                       manifest.c_str());
    case RECOVERY::FAILED:
      if (failed == MANIFESTNAME)
        return FORMATTED("The last save was completed, but '%s' couldn't be removed", manifest.c_str());
      return FORMATTED("The last save was interrupted and can't be completed ('%s')", failed.c_str());
    case RECOVERY::NOTHING:
    case RECOVERY::COMPLETED:
      break;
  }
  return {};
}

std::string LEFTALONEMESSAGE(const std::vector<std::string>& found) {
  std::vector<std::string> left = found;  // an entry met twice is named once
  std::sort(left.begin(), left.end());
  left.erase(std::unique(left.begin(), left.end()), left.end());
  if (left.empty()) return {};
  if (left.size() == 1) return FORMATTED("Left alone, a link or another user's: '%s'", left[0].c_str());
  return FORMATTED("Left alone, links or other users': '%s' and %d more", left[0].c_str(),
                   static_cast<int>(left.size() - 1));
}
