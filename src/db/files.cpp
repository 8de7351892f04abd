/*
 * Resolves a requested name to the real entry of the current folder, ignoring the case of ASCII
 * letters. Each search lists the folder anew. SAVEFILENAME consults the noted matches first and
 * searches only when there is none, until FORGETFILENAMES empties them.
 */
#include "db/files.h"

#include <map>

#include "db/os_files.h"

bool SAMENAMEANYCASE(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::string> FINDFILE(const std::string& name) {
  std::optional<std::string> found;
  for (const std::string& entryName : FOLDERNAMES()) {
    if (name == entryName) return name;
    // Of several case-insensitive matches take the smallest, so the choice does not
    // depend on the folder's order.
    if (SAMENAMEANYCASE(name, entryName) && (!found || *found > entryName)) found = entryName;
  }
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

// The noted key is compared exactly: after noting "key.db" as "KEY.DB", asking for "key.db" gives
// "KEY.DB", but "Key.db" searches the folder.
std::string SAVEFILENAME(const std::string& name) {
  auto it = noted().find(name);
  return it != noted().end() ? it->second : GAMEFILENAME(name);
}

void FORGETFILENAMES() { noted().clear(); }
