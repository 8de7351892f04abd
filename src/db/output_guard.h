#pragma once
// List output (W in the editor, --output of rinktool-export) must never land on the league.
#include <string>

// The refusal of an output target, "'%s' is a game file" with target as given, or empty
// when output may go there. Refused: a target whose name, or the name of any symbolic link
// it leads through (also one that points at a missing file), is a game file's name in any
// folder; and one that is, after links and ".." are followed, the same file as a game file
// of gameFolder (hard links included). With openFd >= 0 the file already opened for the
// output is checked as well, so that a name changed between the check and the open cannot
// slip through.
std::string GAMEFILEREFUSAL(const std::string& target, const std::string& gameFolder = ".",
                            int openFd = -1);
