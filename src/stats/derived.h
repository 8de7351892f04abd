#pragma once
// The statistics that the game's files do not store, each defined once here and read by the
// sort keys, the rows and the export alike. A "block" is a record's regular-season block, or
// its play-off block (the caller adds the play-off offset); "old" is the same block of the
// snapshot record, or null. The values they are computed from are read through stats/value.h,
// below; nothing there calls back here.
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

// Per-mille ratio numerator/denominator of the record; 1000 - r when inverted outside
// Changes mode; in Changes mode the change of the plain ratio against the old record.
int16_t PERCENT(const uint8_t* record, const uint8_t* old, uint16_t denominatorOffset,
                uint16_t numeratorOffset, int16_t invert);
// results[k] = R(numerator, denominator) of records[k], k = 0..3.
void PERCENT2(int16_t* r1, int16_t* r2, int16_t* r3, int16_t* r4, const uint8_t* a,
              const uint8_t* b, const uint8_t* c, const uint8_t* d, uint16_t numeratorOffset,
              uint16_t denominatorOffset);

// The value of a computed column (CALCSHOOTINGPCT ... CALCGOALDIFFERENCE) of one block. In
// Changes mode (the FLAG bit set and old given) it is the value of the block minus the value
// of the old block; the inverted penalty-killing percentage then shows the change of its
// plain ratio. Any other offset gives 0.
int16_t COMPUTEDVALUE(int16_t calc, const uint8_t* block, const uint8_t* old);
// True for the offsets 100 to 105 that name a computed column.
bool ISCOMPUTED(int16_t offset);
