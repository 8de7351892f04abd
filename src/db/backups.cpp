#include "db/backups.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>

#include "db/file_layer.h"
#include "db/file_system.h"



namespace {

std::string runFolder;              // this run's backup folder, once made
std::set<std::string> keptThisRun;  // the names kept in it

// Removes a backup folder of ours: its files, then the folder.
void removeFolder(const std::string& folder) {
  for (const std::string& name : FOLDERNAMES(folder)) REMOVEFILE(folder + "/" + name);
  REMOVEFOLDER(folder);
}

bool isBackupName(const std::string& name) {
  static const char pattern[] = "dddd-dd-dd_dd-dd-dd";
  if (name.size() != sizeof pattern - 1) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != pattern[i])
      return false;
  return true;
}

std::string stampOf(time_t when) {
  const std::tm local = LOCALTIMEOF(when);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

void pruneBackups() {
  std::vector<std::string> folders;
  for (const std::string& name : FOLDERNAMES(BACKUPFOLDER))
    if (isBackupName(name)) folders.push_back(name);
  std::sort(folders.begin(), folders.end());
  for (size_t i = 0; i + BACKUPSKEPT < folders.size(); ++i) removeFolder(std::string(BACKUPFOLDER) + "/" + folders[i]);
}

// The backup root: a real folder (never a link that could send the copies elsewhere).
bool makeRoot() { return MAKEFOLDER(BACKUPFOLDER); }

bool keepInto(const std::string& folder, const STAGEDFILE& file) {
  if (!ATTRIBUTESOF(file.TARGET).EXISTS) return true;  // a new file: no earlier version
  return LINKORCOPY(file.TARGET, folder + "/" + file.NAME);
}

}  // namespace

bool BACKUPFILES(const std::vector<STAGEDFILE>& files, std::string* folder) {
  std::vector<const STAGEDFILE*> wanted;
  for (const STAGEDFILE& file : files)
    if (!keptThisRun.count(file.NAME)) wanted.push_back(&file);
  if (wanted.empty()) return true;

  if (!runFolder.empty()) {
    // The run's folder exists: the files this save replaces for the first time join it.
    *folder = runFolder;
    for (const STAGEDFILE* file : wanted) {
      if (!keepInto(runFolder, *file)) {
        for (const STAGEDFILE* added : wanted) {
          if (added == file) break;
          REMOVEFILE(runFolder + "/" + added->NAME);
        }
        return false;
      }
    }
    SYNCFOLDER(runFolder);
    for (const STAGEDFILE* file : wanted) keptThisRun.insert(file->NAME);
    return true;
  }

  // A new folder is filled under a temporary name and then renamed, so that a backup
  // folder is never half made.
  const time_t now = std::time(nullptr);
  *folder = std::string(BACKUPFOLDER) + "/" + stampOf(now);
  if (!makeRoot()) return false;
  const std::string building = MAKETEMPORARYFOLDER(std::string(BACKUPFOLDER) + "/.new-");
  if (building.empty()) return false;
  for (const STAGEDFILE* file : wanted) {
    if (!keepInto(building, *file)) {
      removeFolder(building);
      return false;
    }
  }
  SYNCFOLDER(building);
  // Two runs within one second: the next free second's name.
  std::string name;
  for (int later = 0; later < 60; ++later) {
    const std::string candidate = std::string(BACKUPFOLDER) + "/" + stampOf(now + later);
    if (ENTRYKINDOF(candidate) == ENTRYKIND::MISSING) {
      name = candidate;
      break;
    }
  }
  if (name.empty() || !REPLACEFILE(building, name)) {
    removeFolder(building);
    return false;
  }
  SYNCFOLDER(BACKUPFOLDER);
  runFolder = name;
  *folder = name;
  for (const STAGEDFILE* file : wanted) keptThisRun.insert(file->NAME);
  pruneBackups();
  return true;
}

void REMOVEBACKUPLEFTOVERS() {
  for (const std::string& name : FOLDERNAMES(BACKUPFOLDER))
    if (name.rfind(".new-", 0) == 0 && name.size() == 11) removeFolder(std::string(BACKUPFOLDER) + "/" + name);
}

void FORGETBACKUP() {
  runFolder.clear();
  keptThisRun.clear();
}
