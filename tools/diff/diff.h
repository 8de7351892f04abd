#pragma once
// rinktool-diff from start to end: loads both leagues as the editor does (reading only),
// and lists every value that differs.
#include <string>
#include <vector>

namespace rinkdiff {

// Returns the exit status: 0 the leagues are equal, 1 they differ, 2 errors.
int runDiff(const std::vector<std::string>& args);

}  // namespace rinkdiff
