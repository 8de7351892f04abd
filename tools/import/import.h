#pragma once
// rinktool-import from start to end: reads the file and the league, reports what the file
// changes, and with --apply saves it through the editor's own save.
#include <string>
#include <vector>

namespace rinkimport {

// Runs the tool on the arguments (without the program name); returns the exit status:
// 0 done, 1 errors in the file or the league (nothing written), 2 bad usage.
int runImport(const std::vector<std::string>& args);

}  // namespace rinkimport
