#pragma once
// The command line as the programs take it: UTF-8 text, as every name the OS file services
// are given. POSIX systems hand the bytes over as typed; Windows hands main() its arguments
// in the local code page, so there they are taken from the UTF-16 command line instead.
#include <filesystem>
#include <string>
#include <vector>

// The arguments after the program's own name.
std::vector<std::string> PROGRAMARGUMENTS(int argc, char** argv);

// A path of the standard library for a UTF-8 name (Windows reads a narrow name in the
// local code page).
std::filesystem::path UTF8PATH(const std::string& name);
