// The parts of the OS file services that are the same on every system: names of paths and of
// the temporary files of a save.
#include <cctype>

#include "db/os_files.h"

std::string FOLDEROF(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at index 0 is the root: "/key.db" gives "/", where substr(0, 0) would give an empty
  // path.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BASENAMEOF(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ISTEMPORARYOF(const std::string& name, const std::string& targetBase) {
  // Two dots and six characters: for "key.db" a match is 14 long, its second dot at index 7.
  // Testing the length first keeps the indexes in range.
  const size_t length = targetBase.size() + 8;
  if (name.size() != length || name[0] != '.' || name[targetBase.size() + 1] != '.') return false;
  if (name.compare(1, targetBase.size(), targetBase) != 0) return false;
  for (size_t i = targetBase.size() + 2; i < length; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool ISOUTPUTTEMPORARYOF(const std::string& name, const std::string& targetBase) {
  // The cut at 200 has to match makeTemporary's, or leftovers of longer names go unrecognised.
  const std::string stem = "." + targetBase.substr(0, 200) + ".out-";
  if (name.size() != stem.size() + 6 || name.compare(0, stem.size(), stem) != 0) return false;
  for (size_t i = stem.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string NAMEPARTOF(uint64_t x) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string part;
  for (int i = 0; i < 6; ++i) {
    // The multiply carries bits only upward, so the shift first folds high bits into the low ones.
    // A seed of 0 stays 0 and gives "aaaaaa".
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    part.push_back(letters[x % 62]);
  }
  return part;
}
