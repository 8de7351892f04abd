#pragma once
// Keeps what the game's files store twice or derive in agreement with its sources:
// team membership from the rosters, the companion team names, skater points and
// goalie averages and save percentages.
void FIXI();
