// Whether list output would reach a game file, on Windows: by its name, or as the same file
// (volume and file index, so hard links and other spellings count) as a game file of the
// game folder. Links are rare there and are followed by the identity check only.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h defines OPTIONAL as an empty annotation; the game files' table has a field of that name.
#undef OPTIONAL

#include <io.h>

#include <set>

#include "db/file_system.h"
#include "db/game_files.h"
#include "db/output_guard.h"

namespace {

std::string lastPart(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::set<FILEID> leagueFiles(const std::string& folder) {
  std::set<FILEID> ids;
  for (const std::string& name : FOLDERNAMES(folder)) {
    FILEID id;
    if (ISGAMEFILENAME(name) && FILEIDENTITY(folder + "\\" + name, &id)) ids.insert(id);
  }
  return ids;
}

bool openIdentity(int fd, FILEID* id) {
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &info)) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

}  // namespace

std::string GAMEFILEREFUSAL(const std::string& target, const std::string& gameFolder, int openFd) {
  const std::string refusal = "'" + target + "' is a game file";
  if (ISGAMEFILENAME(lastPart(target))) return refusal;
  const std::set<FILEID> league = leagueFiles(gameFolder);
  FILEID id;
  if (FILEIDENTITY(target, &id) && league.count(id)) return refusal;
  if (openFd >= 0 && openIdentity(openFd, &id) && league.count(id)) return refusal;
  return {};
}
