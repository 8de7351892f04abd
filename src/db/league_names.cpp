/*
 * Defines the editor's own entry names and recognises them, with their temporary files, in any
 * case.
 */
#include "db/league_names.h"

#include "db/files.h"
#include "db/os_files.h"

const char MANIFESTNAME[] = ".rinktool-save";
const char LOCKFILENAME[] = ".rinktool-lock";
const char JOURNALNAME[] = ".rinktool-journal";
const char BACKUPFOLDER[] = ".rinktool-backup";

namespace {

std::string lowered(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace

bool ISLEAGUEMACHINERYNAME(const std::string& name) {
  for (const char* own : {MANIFESTNAME, LOCKFILENAME, JOURNALNAME, BACKUPFOLDER})
    if (SAMENAMEANYCASE(name, own)) return true;
  // The constants are already lower case, so only the name needs folding; bytes outside A to Z
  // stay as they are.
  const std::string low = lowered(name);
  return ISTEMPORARYOF(low, MANIFESTNAME) || ISTEMPORARYOF(low, JOURNALNAME);
}
