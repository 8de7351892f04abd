#pragma once
// rinktool-export from start to end: reads the league as the editor does at start-up,
// builds one list as the main loop would, and writes it.
#include <string>
#include <vector>

namespace rinkexport {

// Runs the tool on the arguments (without the program name); returns the exit status.
// Messages go to standard error, the list to standard output or the output file.
int runExport(const std::vector<std::string>& args);

}  // namespace rinkexport
