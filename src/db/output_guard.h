#pragma once
// List output (W in the editor, --output of rinktool-export) must never land on the league:
// neither on its game files nor on the editor's own files beside them.
#include <string>

#include "db/os_files.h"

// The refusal of an output target, "'%s' is a game file" or "'%s' is one of the editor's
// own files" with target as given, or empty when output may go there.
// Game files: a target whose name, or the name of any symbolic link it leads through (also
// one that points at a missing file), is a game file's name in any folder; and one that is,
// after links and ".." are followed, the same file as a game file of gameFolder (hard links
// included).
// The editor's own files: the same by their names (the save manifest, the lock, the journal
// and their temporaries, in any folder), anything in a folder named as the backup folder,
// anything at any depth in gameFolder's backup folder however it is reached, and any file
// that is the same file as one of those of gameFolder.
// With opened (after OPENOUTPUT) what was opened is checked as well: the file or device, the
// folder a temporary was made in and the file it replaces, so that a name changed between
// the check and the open cannot slip through.
std::string OUTPUTREFUSAL(const std::string& target, const std::string& gameFolder = ".",
                          const OUTPUTFILE* opened = nullptr);

// What list output would reach, as each system's check finds it, and the refusal for it
// (empty for NOTHING): one wording on every system.
enum class OUTPUTREACH { NOTHING, GAMEFILE, OWNFILE };
std::string OUTPUTREFUSALTEXT(OUTPUTREACH reach, const std::string& target);
