/*
 * Prepares replacement files without touching their targets. STAGEFILE resolves links, refuses
 * unsuitable targets, then writes and flushes a temporary file; DISCARDSTAGED removes those left
 * over. A non-empty TEMPORARY marks a file that still has to be renamed or removed, so the failure
 * paths clear it.
 */
#include "db/staged_file.h"

#include "db/known_files.h"
#include "db/os_files.h"

STAGEOUTCOME STAGEFILE(const std::string& name, const uint8_t* bytes, size_t length, STAGEDFILE* staged) {
  staged->NAME = name;
  staged->TARGET = RESOLVELINKS(name);
  staged->TEMPORARY.clear();
  staged->SIZE = length;
  staged->HASH = HASHBYTES(bytes, length);
  if (staged->TARGET.empty()) return STAGEOUTCOME::OPENFAILED;
  const FILEATTRIBUTES old = ATTRIBUTESOF(staged->TARGET);
  // A target that doesn't exist yet passes, so a first save can create it.
  if (old.EXISTS && (!old.REGULAR || !old.WRITABLE)) return STAGEOUTCOME::OPENFAILED;

  const FILEHANDLE file = CREATETEMPORARY(staged->TARGET, &staged->TEMPORARY);
  if (file == NOFILE) {
    staged->TEMPORARY.clear();
    return LASTERRORDENIED() ? STAGEOUTCOME::CREATEFAILED : STAGEOUTCOME::OPENFAILED;
  }
  bool ok = KEEPATTRIBUTES(file, old);
  ok = ok && WRITEALL(file, bytes, length) && FLUSHFILE(file);
  // The close comes first in the expression so that it runs even after a failed write, and its own
  // failure counts too.
  ok = CLOSEFILE(file) && ok;
  if (!ok) {
    REMOVEFILE(staged->TEMPORARY);
    staged->TEMPORARY.clear();
    return STAGEOUTCOME::WRITEFAILED;
  }
  return STAGEOUTCOME::STAGED;
}

void DISCARDSTAGED(const std::vector<STAGEDFILE>& files) {
  for (const STAGEDFILE& file : files)
    if (!file.TEMPORARY.empty()) REMOVEFILE(file.TEMPORARY);
}
