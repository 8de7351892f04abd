#include "db/files.h"

#include <dirent.h>

#include <map>
#include <strings.h>

std::optional<std::string> FINDFILE(const std::string& name) {
  DIR* dir = opendir(".");
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir)) {
    const char* entryName = entry->d_name;
    if (name == entryName) {
      found = name;
      break;
    }
    // Of several case-insensitive matches take the smallest, so the choice does not
    // depend on the folder's order.
    if (strcasecmp(name.c_str(), entryName) == 0 && (!found || *found > entryName))
      found = entryName;
  }
  closedir(dir);
  return found;
}

std::string GAMEFILENAME(const std::string& name) { return FINDFILE(name).value_or(name); }

namespace {
std::map<std::string, std::string>& noted() {
  static std::map<std::string, std::string> names;
  return names;
}
}  // namespace

void NOTEFILENAME(const std::string& name, const std::string& found) { noted()[name] = found; }

std::string SAVEFILENAME(const std::string& name) {
  auto it = noted().find(name);
  return it != noted().end() ? it->second : GAMEFILENAME(name);
}

void FORGETFILENAMES() { noted().clear(); }
