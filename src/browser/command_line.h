#pragma once
// The editor's command line: rinktool [--no-lock] [DIR], rinktool --help | --version.
#include <string>
#include <vector>

struct COMMANDLINE {
  int EXITSTATUS = -1;  // -1: run the editor; otherwise end at once with this status
  std::string FOLDER;   // the folder of the game files; empty: the current folder
  bool NOLOCK = false;  // --no-lock: a folder that cannot be locked is opened for writing
};

// Reads the arguments. --help and --version print to standard output and end with 0; an
// unknown option or a second folder prints a one-line error and ends with 2.
COMMANDLINE PARSECOMMANDLINE(const std::vector<std::string>& args);  // after the program name

// What a start outside a league folder prints: what a league folder is and how to open one.
std::string NOLEAGUEHINT(const std::string& folder);
