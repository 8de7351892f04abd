#pragma once
// Everything a commissioner can tell apart in one league, as texts the lists would show:
// each player's and team's stored values, the rosters and lines by player name, and the
// schedule's games, each under a key that names the same thing in another league.
#include <string>
#include <vector>

namespace rinkdiff {

struct LeagueValue {
  std::string key;     // what the value is, the same in every league ("player 52|goals")
  std::string record;  // the player, team or game it belongs to, for people
  // The same in parts, for a spreadsheet: "player", "team", "schedule" or "league"; the
  // key.db offset or team index (empty for the others); the name ("schedule", "key.db").
  std::string kind, number, name;
  std::string field;   // the column text or the place ("roster slot 3")
  std::string value;   // as the lists show it (UTF-8)
  std::string same;    // what decides whether two values are equal, when not the value:
                       // a roster place holds the same player even after a rename
};

// The values of the league loaded in the tables now, in the order they are listed.
std::vector<LeagueValue> leagueValues();

}  // namespace rinkdiff
