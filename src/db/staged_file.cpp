#include "db/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/file_layer.h"

STAGEOUTCOME STAGEFILE(const std::string& name, const uint8_t* bytes, size_t length, STAGEDFILE* staged) {
  staged->NAME = name;
  staged->TARGET = RESOLVELINKS(name);
  staged->TEMPORARY.clear();
  if (staged->TARGET.empty()) return STAGEOUTCOME::OPENFAILED;
  struct stat st;
  const bool exists = stat(staged->TARGET.c_str(), &st) == 0;
  if (exists && (!S_ISREG(st.st_mode) ||
                 faccessat(AT_FDCWD, staged->TARGET.c_str(), W_OK, AT_EACCESS) != 0))
    return STAGEOUTCOME::OPENFAILED;

  const int fd = CREATETEMPORARY(staged->TARGET, &staged->TEMPORARY);
  if (fd < 0) {
    staged->TEMPORARY.clear();
    return STAGEOUTCOME::OPENFAILED;
  }
  bool ok = KEEPATTRIBUTES(fd, exists ? &st : nullptr);
  ok = ok && WRITEALL(fd, bytes, length) && FLUSHFILE(fd);
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(staged->TEMPORARY.c_str());
    staged->TEMPORARY.clear();
    return STAGEOUTCOME::WRITEFAILED;
  }
  return STAGEOUTCOME::STAGED;
}

void DISCARDSTAGED(const std::vector<STAGEDFILE>& files) {
  for (const STAGEDFILE& file : files)
    if (!file.TEMPORARY.empty()) unlink(file.TEMPORARY.c_str());
}
