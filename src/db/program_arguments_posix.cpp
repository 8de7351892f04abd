/*
 * Passes arguments and names through byte for byte.
 */
#include "db/program_arguments.h"

std::vector<std::string> PROGRAMARGUMENTS(int argc, char** argv) {
  // An argc of 0 skips nothing, so the range is empty, not reversed.
  return std::vector<std::string>(argv + (argc > 0), argv + argc);
}

std::filesystem::path UTF8PATH(const std::string& name) { return std::filesystem::path(name); }
