// The game files' names, the same on every system; output_guard_posix.cpp and
// output_guard_win32.cpp tell whether a target reaches one.
#include "db/output_guard.h"

#include <cctype>

namespace {

struct GameName {
  const char* base;
  bool db, old, sets;  // with the extension db, old, or a two-digit set number
};
constexpr GameName GAMENAMES[] = {
    {"key", true, false, true},      {"att", true, false, true},
    {"season", true, true, true},    {"schedule", true, false, false},
    {"teams", true, true, true},     {"carteams", true, false, true},
};

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool ISGAMEFILENAME(const std::string& name) {
  const std::string n = lower(name);
  const size_t dot = n.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string base = n.substr(0, dot), ext = n.substr(dot + 1);
  const bool setNumber = ext.size() == 2 && std::isdigit(static_cast<unsigned char>(ext[0])) &&
                         std::isdigit(static_cast<unsigned char>(ext[1]));
  for (const GameName& g : GAMENAMES)
    if (base == g.base && ((g.db && ext == "db") || (g.old && ext == "old") || (g.sets && setNumber)))
      return true;
  return false;
}
