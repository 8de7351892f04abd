#pragma once
// One file of a save made ready: its new bytes written and flushed to a temporary file
// beside the file it will replace, so that replacing it is a single rename.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct STAGEDFILE {
  std::string NAME;       // the bare name in the game folder (as shown in messages)
  std::string TARGET;     // the file it stands for, its links followed
  std::string TEMPORARY;  // the new contents, beside TARGET
  uint64_t SIZE = 0;      // of the new contents
  uint64_t HASH = 0;      // HASHBYTES of the new contents
};

enum class STAGEOUTCOME {
  STAGED,
  OPENFAILED,    // the target is no regular writable file, or a link of someone else's
  CREATEFAILED,  // the folder takes no new file (permissions, a read-only file system)
  WRITEFAILED,
};

STAGEOUTCOME STAGEFILE(const std::string& name, const uint8_t* bytes, size_t length, STAGEDFILE* staged);
// Removes the temporary files of files not (yet) replaced.
void DISCARDSTAGED(const std::vector<STAGEDFILE>& files);
