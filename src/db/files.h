#pragma once
// Game files are opened by bare name in the current folder. As on the original platform,
// names match case-insensitively: a folder copied from a DOS disk holds KEY.DB.
#include <optional>
#include <string>

// The name of the entry of the current folder that matches name case-insensitively
// (an exact match preferred), or nullopt when there is none.
std::optional<std::string> FINDFILE(const std::string& name);

// Whether two names are the same as the DOS file system compared them: ASCII letters in
// either case.
bool SAMENAMEANYCASE(const std::string& a, const std::string& b);

// The name to open for name: the existing match, or name itself.
std::string GAMEFILENAME(const std::string& name);

// Names found at start-up, so that saving writes back to the file that was read even if
// the folder changes meanwhile. NOTEFILENAME records the match of name; SAVEFILENAME
// gives the recorded match, or GAMEFILENAME(name) for a name not recorded.
void NOTEFILENAME(const std::string& name, const std::string& found);
std::string SAVEFILENAME(const std::string& name);
void FORGETFILENAMES();
