#pragma once
// The statistics that the game's files do not store, each defined once here and read by the
// sort keys, the rows and the export alike. A "block" is a record's regular-season block, or
// its play-off block (the caller adds the play-off offset); "old" is the same block of the
// snapshot record, or null.
#include <cstdint>

// The per-mille ratio of every shown percentage, rounded to the nearest:
// R(n, d) = (1000 n + d / 2) / d, halves away from zero for negative values, 0 for d = 0,
// cut to 16 bits. The values the consistency pass stores keep the game's own rule
// (STOREDRATIO, which rounds up).
int16_t RATIO(int16_t numerator, int16_t denominator);
// Penalty minutes per game x 10, rounded to the nearest: (10 pim + gp / 2) / gp, halves
// away from zero for negative values, 0 for no games.
int16_t PIMAVERAGE(int16_t penaltyMinutes, int16_t gamesPlayed);

// Skater points: goals + assists, wrapped to 16 bits.
int16_t SKATERPOINTS(int16_t goals, int16_t assists);
// Team points: 2 x wins + ties.
int TEAMPOINTS(int wins, int ties);

// The value of a computed column (CALCSHOOTINGPCT ... CALCGOALDIFFERENCE) of one block. In
// Changes mode (the FLAG bit set and old given) it is the value of the block minus the value
// of the old block; the inverted penalty-killing percentage then shows the change of its
// plain ratio. Any other offset gives 0.
int16_t COMPUTEDVALUE(int16_t calc, const uint8_t* block, const uint8_t* old);
// True for the offsets 100 to 105 that name a computed column.
bool ISCOMPUTED(int16_t offset);
