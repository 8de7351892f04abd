#include "db/backups.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <set>
#include <utility>

#include "db/os_files.h"

const char BACKUPSEQUENCENAME[] = ".sequence";

namespace {

std::string runFolder;              // this run's backup folder, once made
std::set<std::string> keptThisRun;  // the names kept in it

const std::string ROOT = BACKUPFOLDER;
constexpr char BUILDINGPREFIX[] = ".new-";

bool isBackupName(const std::string& name) {
  static const char pattern[] = "dddd-dd-dd_dd-dd-dd";
  if (name.size() != sizeof pattern - 1) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != pattern[i])
      return false;
  return true;
}

bool isBuildingName(const std::string& name) {
  return name.size() == sizeof BUILDINGPREFIX - 1 + 6 && name.rfind(BUILDINGPREFIX, 0) == 0;
}

std::string stampOf(time_t when) {
  const std::tm local = LOCALTIMEOF(when);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

// A backup folder's place in the order of backups: its sequence number, 0 for one made
// before folders had one (those are older than every numbered one).
unsigned long long sequenceOf(const std::string& folder) {
  std::string text;
  if (!READTRUSTEDFILE(folder + "/" + BACKUPSEQUENCENAME, 32, &text)) return 0;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  return end && end != text.c_str() && (*end == '\n' || *end == '\0') ? n : 0;
}

// The backup folders of ours, oldest first; links and other users' entries of a backup's
// name go to *left, untouched.
std::vector<std::pair<unsigned long long, std::string>> ownBackups(std::vector<std::string>* left) {
  std::vector<std::pair<unsigned long long, std::string>> folders;
  for (const FOLDERENTRY& entry : FOLDERENTRIES(ROOT)) {
    if (!isBackupName(entry.NAME)) continue;
    if (entry.KIND != ENTRYKIND::FOLDER || !entry.TRUSTED) {
      left->push_back(ROOT + "/" + entry.NAME);
      continue;
    }
    folders.push_back({sequenceOf(ROOT + "/" + entry.NAME), entry.NAME});
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Whether a backup folder holds a journal of unsaved edits that a run put aside (under the
// journal's name, or that name with a number).
bool holdsJournal(const std::string& folder) {
  const std::string journal = JOURNALNAME;
  for (const FOLDERENTRY& entry : FOLDERENTRIES(folder))
    if (entry.NAME.compare(0, journal.size(), journal) == 0) return true;
  return false;
}

// The newest BACKUPSKEPT folders stay; of the older ones, those that hold a put-aside journal
// stay too, since a journal is never deleted (it is the only copy of those edits).
void pruneBackups(std::vector<std::string>* left) {
  const auto folders = ownBackups(left);
  for (size_t i = 0; i + BACKUPSKEPT < folders.size(); ++i)
    if (!holdsJournal(ROOT + "/" + folders[i].second)) REMOVEOWNFOLDER(ROOT, folders[i].second, left);
}

bool keepInto(const std::string& folder, const STAGEDFILE& file) {
  if (!ATTRIBUTESOF(file.TARGET).EXISTS) return true;  // a new file: no earlier version
  return LINKORCOPY(file.TARGET, folder + "/" + file.NAME);
}

bool writeSequence(const std::string& folder, unsigned long long sequence) {
  return WRITENEWFILE(folder + "/" + BACKUPSEQUENCENAME, std::to_string(sequence) + "\n");
}

// A new folder for this run: filled under a temporary name and then renamed, so that a
// backup folder is never half made.
bool newRunFolder(const std::vector<const STAGEDFILE*>& wanted, BACKUPATTEMPT* attempt,
                  std::vector<std::string>* left) {
  const time_t now = std::time(nullptr);
  attempt->FOLDER = ROOT + "/" + stampOf(now);
  if (!MAKEFOLDER(ROOT)) return false;
  unsigned long long sequence = 1;
  for (const auto& folder : ownBackups(left)) sequence = std::max(sequence, folder.first + 1);
  const std::string building = MAKETEMPORARYFOLDER(ROOT + "/" + BUILDINGPREFIX);
  if (building.empty()) return false;
  std::vector<std::string> ignored;
  bool ok = writeSequence(building, sequence);
  for (const STAGEDFILE* file : wanted) ok = ok && keepInto(building, *file);
  if (ok) SYNCFOLDER(building);
  // A name in use (two runs within one second, or a clock set back) is never reused: the
  // next free second's name. Every step works inside the backup folder opened as itself, so a
  // folder swapped for a link meanwhile makes it fail, never leads it elsewhere.
  std::string name;
  for (int later = 0; ok && later < 600 && name.empty(); ++later) {
    const std::string candidate = stampOf(now + later);
    if (RENAMEINFOLDER(ROOT, BASENAMEOF(building), candidate)) name = ROOT + "/" + candidate;
  }
  if (name.empty()) {
    REMOVEOWNFOLDER(ROOT, BASENAMEOF(building), &ignored);
    return false;
  }
  SYNCFOLDER(ROOT);
  attempt->FOLDER = name;
  attempt->MADE = true;
  for (const STAGEDFILE* file : wanted) attempt->ADDED.push_back(file->NAME);
  runFolder = name;
  return true;
}

}  // namespace

bool BACKUPFILES(const std::vector<STAGEDFILE>& files, BACKUPATTEMPT* attempt, std::vector<std::string>* left) {
  *attempt = {};
  std::vector<const STAGEDFILE*> wanted;
  for (const STAGEDFILE& file : files)
    if (!keptThisRun.count(file.NAME)) wanted.push_back(&file);
  if (wanted.empty()) return true;

  // The run's folder may have gone meanwhile (pruned by a copy on another account): then a
  // new one is made.
  const FOLDERENTRY existing = runFolder.empty() ? FOLDERENTRY{} : ENTRYOF(runFolder);
  if (existing.KIND != ENTRYKIND::FOLDER || !existing.TRUSTED) {
    runFolder.clear();
    keptThisRun.clear();
    wanted.clear();
    for (const STAGEDFILE& file : files) wanted.push_back(&file);
    return newRunFolder(wanted, attempt, left);
  }
  // The run's folder exists: the files this save replaces for the first time join it.
  attempt->FOLDER = runFolder;
  for (const STAGEDFILE* file : wanted) {
    if (!keepInto(runFolder, *file)) {
      DROPBACKUP(*attempt);
      return false;
    }
    attempt->ADDED.push_back(file->NAME);
  }
  SYNCFOLDER(runFolder);
  return true;
}

void KEEPBACKUP(const BACKUPATTEMPT& attempt, std::vector<std::string>* left) {
  for (const std::string& name : attempt.ADDED) keptThisRun.insert(name);
  if (attempt.MADE) pruneBackups(left);
}

void DROPBACKUP(const BACKUPATTEMPT& attempt) {
  std::vector<std::string> ignored;
  if (attempt.MADE) {
    REMOVEOWNFOLDER(ROOT, BASENAMEOF(attempt.FOLDER), &ignored);
    runFolder.clear();
    return;
  }
  for (const std::string& name : attempt.ADDED) REMOVEOWNFILE(attempt.FOLDER + "/" + name);
}

void REMOVEBACKUPLEFTOVERS(std::vector<std::string>* left) {
  for (const FOLDERENTRY& entry : FOLDERENTRIES(ROOT)) {
    if (!isBuildingName(entry.NAME)) continue;
    if (entry.KIND != ENTRYKIND::FOLDER || !entry.TRUSTED)
      left->push_back(ROOT + "/" + entry.NAME);
    else
      REMOVEOWNFOLDER(ROOT, entry.NAME, left);
  }
}

bool MOVEINTOBACKUP(const std::string& name, std::string* where) {
  const FOLDERENTRY entry = ENTRYOF(name);
  if (entry.KIND != ENTRYKIND::REGULAR || !entry.TRUSTED) return false;
  std::vector<std::string> left;
  const FOLDERENTRY existing = runFolder.empty() ? FOLDERENTRY{} : ENTRYOF(runFolder);
  if (existing.KIND != ENTRYKIND::FOLDER || !existing.TRUSTED) {
    runFolder.clear();
    keptThisRun.clear();
    BACKUPATTEMPT attempt;
    if (!newRunFolder({}, &attempt, &left)) return false;
    pruneBackups(&left);
  }
  // A second name in the backup folder (its folders opened as themselves, a name taken
  // there never replaced), made durable before the first name goes: a crash in between
  // leaves the file in both places, never in none.
  std::string target = runFolder + "/" + BASENAMEOF(name);
  for (int n = 1; !LINKORCOPY(name, target); ++n) {
    if (n > 99 || ENTRYKINDOF(target) == ENTRYKIND::MISSING) return false;  // not a name in use: a failure
    target = runFolder + "/" + BASENAMEOF(name) + "." + std::to_string(n);
  }
  SYNCFOLDER(runFolder);
  if (!REMOVEOWNFILE(name)) return false;
  SYNCFOLDER(FOLDEROF(name));
  *where = target;
  return true;
}

void FORGETBACKUP() {
  runFolder.clear();
  keptThisRun.clear();
}
