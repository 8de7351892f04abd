#include "db/league_names.h"

#include "db/file_layer.h"

const char MANIFESTNAME[] = ".rinktool-save";
const char LOCKFILENAME[] = ".rinktool-lock";
const char JOURNALNAME[] = ".rinktool-journal";
const char BACKUPFOLDER[] = ".rinktool-backup";

namespace {

// Case-insensitive, as names are on the systems where a league may lie (Windows, macOS).
bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string lowered(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

bool ISLEAGUEMACHINERYNAME(const std::string& name) {
  for (const char* own : {MANIFESTNAME, LOCKFILENAME, JOURNALNAME, BACKUPFOLDER})
    if (sameName(name, own)) return true;
  const std::string low = lowered(name);
  return ISTEMPORARYOF(low, MANIFESTNAME) || ISTEMPORARYOF(low, JOURNALNAME);
}
