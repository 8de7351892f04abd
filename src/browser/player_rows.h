#pragma once
// The row of the player or goalie under PLAYERCURSORY on the list screen or in the list output.
void SHOWONEPLAYER();
