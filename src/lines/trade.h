#pragma once
#include <cstdint>

// Exchanges two players (key.db offsets) wherever they stand in the rosters, after asking;
// false when the answer was no.
bool TRADEPLAYER(uint16_t first, uint16_t second);
