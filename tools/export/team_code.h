#pragma once
// The team a --team CODE names: one rule for the export and for every tool that writes the
// export's arguments (the site names the list of each team page by them).
#include <cstdint>
#include <string>

namespace rinkexport {

// The stored team code, trailing blanks dropped (--team is typed without them).
std::string teamCode(int16_t team);

// The position in TEAMITABLE of the team with this code (any case); a code the rows show
// cut to three characters matches too when no whole code does. -1 with a message.
int findTeam(const std::string& wanted, std::string* error);

}  // namespace rinkexport
