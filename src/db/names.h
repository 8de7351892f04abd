#pragma once
// The names of the records as text, in code page 437 as stored: a player's "First Last",
// a team's long name and code. Each field is read up to its first NUL and never past its
// width, so a field a file fills without a NUL gives its whole width.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/player_layout.h"
#include "db/team_layout.h"

// "First Last" of the player with this key.db offset: the two names joined by one blank.
std::string PLAYERNAME(uint16_t key);

// The same text written into out, which has room for PLAYERNAMECAPACITY bytes, without a
// terminating NUL; its length. For the loops that read a name per row without allocating.
constexpr size_t PLAYERNAMECAPACITY = 2 * NAMEFIELDSIZE + 1;
size_t PLAYERNAMEINTO(uint16_t key, char* out);

// The long name of team record `team`, at most `most` bytes: the whole field unless a
// caller keeps to the 20 characters a stored name holds (TEAMNAMECHARACTERS: the find, and
// the export, whose names the import then takes back whole).
constexpr size_t TEAMNAMECHARACTERS = LONGNAMESIZE - 1;
std::string TEAMNAME(long team, size_t most = LONGNAMESIZE);

// The code of team record `team`, at most `most` bytes: the whole field unless a caller
// keeps to the 4 characters a stored code holds (TEAMCODECHARACTERS: the status line).
constexpr size_t TEAMCODECHARACTERS = TEAMCODESIZE - 1;
std::string TEAMCODETEXT(long team, size_t most = TEAMCODESIZE);
