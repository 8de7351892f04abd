#pragma once
// Invented names for the sample league: towns, nicknames and people that do not exist.
#include <string>

#include "sample/random.h"

namespace sample {

struct TeamName {
  std::string code;       // 3 letters
  std::string longName;   // at most 20 characters
  std::string shortName;  // at most 12 characters
};

constexpr int LISTEDTEAMNAMES = 30;
// Team i of the listed teams (0 .. LISTEDTEAMNAMES - 1), and the two unlisted trailing
// records (0 and 1).
TeamName listedTeamName(int index);
TeamName trailingTeamName(int index);

// A first name, and an invented family name of at most 15 characters.
std::string firstName(Random& random);
std::string lastName(Random& random);

}  // namespace sample
