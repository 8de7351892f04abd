#pragma once
// The row of the team under PLAYERCURSORY on the list screen or in the list output.
void SHOWONETEAM();
