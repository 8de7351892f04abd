#pragma once
// index.html: the standings, their chart and the league leaders among the players who
// qualify by games played.
#include <string>

namespace rinksite {

// The least games played of a leader: `qualify` when set (0 or more; 0 means no minimum);
// otherwise 1 for skaters (a total needs a game to count) and for goalies a third of the
// most games any team has played, rounded up, and at least 1 (their averages mean little
// over a game or two).
int leaderMinimum(bool goalies, int mostTeamGames, int qualify);

// The whole page with the Play-offs and Changes bits given; qualify as leaderMinimum takes
// it (negative: the default rule). Leaves the list state as the last table built it.
std::string indexPage(bool playoffs, bool changes, int qualify, const std::string& siteTitle);

}  // namespace rinksite
