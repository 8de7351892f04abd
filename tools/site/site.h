#pragma once
// rinktool-site from start to end: reads the league as the editor does at start-up, builds
// each list as the main loop would, and writes the pages into the output folder.
#include <string>
#include <vector>

namespace rinksite {

// Runs the tool on the arguments (without the program name); returns the exit status.
int runSite(const std::vector<std::string>& args);

}  // namespace rinksite
