#include "db/game_folder.h"

#include <cerrno>
#include <cstring>

#include "db/os_files.h"

namespace {
std::string& shownFolder() {
  static std::string folder;
  return folder;
}
// The full path of the folder the program was started in, once it has left it; "." when
// that could not be told.
std::string& startFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

bool ENTERGAMEFOLDER(const std::string& folder, std::string* error) {
  const std::string start = startFolder().empty() ? CURRENTFOLDERPATH() : startFolder();
  if (!CHANGEFOLDER(folder)) {
    if (error) *error = "Couldn't open folder '" + folder + "': " + std::strerror(errno);
    return false;
  }
  // "L2/" and "L2" name the same folder; its files read as "L2/key.db" either way.
  std::string shown = folder;
  while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  shownFolder() = shown;
  startFolder() = start;
  return true;
}

std::string GAMEFOLDERPATH(const std::string& name) {
  const std::string& folder = shownFolder();
  if (folder.empty()) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string GAMEFOLDERNAME() { return shownFolder().empty() ? CURRENTFOLDERPATH() : shownFolder(); }

std::string STARTFOLDERPATH(const std::string& name) {
  if (startFolder().empty()) {  // still in the start folder
    const std::string here = CURRENTFOLDERPATH();
    return here == "." ? name : PATHFROM(here, name);
  }
  if (ISFULLPATH(name)) return name;
  return startFolder() == "." ? std::string() : PATHFROM(startFolder(), name);
}

void FORGETGAMEFOLDER() {
  shownFolder().clear();
  startFolder().clear();
}
