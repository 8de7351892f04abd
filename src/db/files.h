#pragma once
// Game files are opened by bare name in the current folder. As on the original platform,
// names match case-insensitively: a folder copied from a DOS disk holds KEY.DB.
#include <optional>
#include <string>

// The name of the entry of the current folder that matches name case-insensitively
// (an exact match preferred), or nullopt when there is none.
std::optional<std::string> FINDFILE(const std::string& name);

// The name to open for name: the existing match, or name itself.
std::string GAMEFILENAME(const std::string& name);
