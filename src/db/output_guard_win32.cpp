// Whether list output would reach a game file or one of the editor's own files, on Windows:
// by its name, or as the same file (volume and file index, so hard links and other
// spellings count) as one of those in the game folder. Links are rare there and are
// followed by the identity checks only.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h defines OPTIONAL as an empty annotation; the game files' table has a field of that name.
#undef OPTIONAL

#include <io.h>

#include <set>

#include "db/game_files.h"
#include "db/league_names.h"
#include "db/os_files.h"
#include "db/output_guard.h"
#include "db/wide_names.h"

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

std::string lastPart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

// What the output must not reach in the game folder.
struct League {
  std::set<FILEID> gameFiles;
  std::set<FILEID> ownFiles;    // the manifest, lock, journal, temporaries, backups
  std::set<FILEID> ownFolders;  // the backup folder
};

// Every file at any depth below folder; links (reparse points) are not followed, and a tree
// planted to be endless is cut off.
void addFilesBelow(const std::string& folder, int depth, size_t* budget, std::set<FILEID>* ids) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(WIDENAME(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = NARROWNAME(entry.cFileName);
    if (name.empty() || name == "." || name == ".." || *budget == 0) continue;
    --*budget;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    const std::string path = folder + "\\" + name;
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      FILEID id;
      if (FILEIDENTITY(path, &id)) ids->insert(id);
    } else if (depth < 16) {
      addFilesBelow(path, depth + 1, budget, ids);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

League leagueOf(const std::string& folder) {
  League league;
  for (const std::string& name : FOLDERNAMES(folder)) {
    const bool game = ISGAMEFILENAME(name), own = ISLEAGUEMACHINERYNAME(name);
    FILEID id;
    if ((!game && !own) || !FILEIDENTITY(folder + "\\" + name, &id)) continue;
    if (game) league.gameFiles.insert(id);
    if (!own) continue;
    if (PATHKIND(folder + "\\" + name) != PathKind::OTHER) {
      league.ownFiles.insert(id);
      continue;
    }
    league.ownFolders.insert(id);
    size_t budget = 100000;
    addFilesBelow(folder + "\\" + name, 0, &budget, &league.ownFiles);
  }
  return league;
}

using Reach = OUTPUTREACH;

Reach reachedFile(const FILEID& id, const League& league) {
  if (league.gameFiles.count(id)) return Reach::GAMEFILE;
  return league.ownFiles.count(id) ? Reach::OWNFILE : Reach::NOTHING;
}

// The folders of path, as the system spells them in full: none may be named as the backup
// folder, none may be the game folder's backup folder.
Reach checkFolders(const std::string& path, const League& league) {
  const std::wstring wide = WIDENAME(path);
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  if (n == 0 || GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) != n - 1) return Reach::NOTHING;
  const std::string folders = NARROWNAME(full.c_str());
  size_t start = 0;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (!isSeparator(folders[i])) continue;
    const std::string part = folders.substr(start, i - start), prefix = folders.substr(0, i);
    start = i + 1;
    if (ISLEAGUEMACHINERYNAME(part)) return Reach::OWNFILE;
    FILEID id;
    if (!league.ownFolders.empty() && !part.empty() && FILEIDENTITY(prefix, &id) && league.ownFolders.count(id))
      return Reach::OWNFILE;
  }
  return Reach::NOTHING;
}

Reach checkPath(const std::string& target, const League& league) {
  if (ISGAMEFILENAME(lastPart(target))) return Reach::GAMEFILE;
  if (ISLEAGUEMACHINERYNAME(lastPart(target))) return Reach::OWNFILE;
  FILEID id;
  if (FILEIDENTITY(target, &id) && reachedFile(id, league) != Reach::NOTHING) return reachedFile(id, league);
  return checkFolders(target, league);
}

Reach checkOpened(const OUTPUTFILE& opened, const League& league) {
  const intptr_t handle = _get_osfhandle(opened.fd);
  if (handle == -1) return Reach::NOTHING;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info)) {
    FILEID id;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    if (reachedFile(id, league) != Reach::NOTHING) return reachedFile(id, league);
  }
  if (opened.temporary.empty()) return Reach::NOTHING;
  // Where the temporary really is, whatever spelling reached its folder.
  std::wstring path(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(reinterpret_cast<HANDLE>(handle), path.data(), 32768, 0);
  if (n > 0 && n < 32768 && checkFolders(NARROWNAME(path.c_str()), league) != Reach::NOTHING) return Reach::OWNFILE;
  FILEID id;
  if (FILEIDENTITY(opened.target, &id)) return reachedFile(id, league);
  return Reach::NOTHING;
}

}  // namespace

std::string OUTPUTREFUSAL(const std::string& target, const std::string& gameFolder, const OUTPUTFILE* opened) {
  const League league = leagueOf(gameFolder);
  Reach reach = checkPath(target, league);
  if (reach == Reach::NOTHING && opened) reach = checkOpened(*opened, league);
  return OUTPUTREFUSALTEXT(reach, target);
}
