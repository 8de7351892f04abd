#pragma once
// The editor's command line: rinktool [--no-lock] [DIR], rinktool --help | --version.
#include <string>

struct COMMANDLINE {
  int EXITSTATUS = -1;  // -1: run the editor; otherwise end at once with this status
  std::string FOLDER;   // the folder of the game files; empty: the current folder
  bool NOLOCK = false;  // --no-lock: a folder that cannot be locked is opened for writing
};

// Reads the arguments. --help and --version print to standard output and end with 0; an
// unknown option or a second folder prints the usage to standard error and ends with 2.
COMMANDLINE PARSECOMMANDLINE(int argc, const char* const* argv);

extern const char USAGETEXT[];    // constant: the usage line, for an unknown option
extern const char HELPTEXT[];     // constant: what --help prints
extern const char VERSIONTEXT[];  // constant: what --version prints
