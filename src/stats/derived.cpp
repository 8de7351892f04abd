#include "stats/derived.h"

#include <cstdlib>

#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/state.h"
#include "stats/value.h"

namespace {

// numerator / denominator rounded to the nearest integer, halves away from zero, for
// either sign of either; the denominator is not 0. For positive values this is
// (numerator + denominator / 2) / denominator.
int32_t roundedQuotient(int32_t numerator, int32_t denominator) {
  const int32_t magnitude =
      (std::abs(numerator) + std::abs(denominator) / 2) / std::abs(denominator);
  return (numerator < 0) != (denominator < 0) ? -magnitude : magnitude;
}

}  // namespace

int16_t RATIO(int16_t numerator, int16_t denominator) {
  if (denominator == 0) return 0;
  // 1000 n fits in 32 bits for every 16-bit n; the result is cut to 16 bits.
  return static_cast<int16_t>(roundedQuotient(1000 * int32_t{numerator}, denominator));
}

int16_t PIMAVERAGE(int16_t penaltyMinutes, int16_t gamesPlayed) {
  if (gamesPlayed == 0) return 0;
  // In 32 bits: the tenths of a season's penalty minutes may pass 32767.
  return static_cast<int16_t>(roundedQuotient(10 * int32_t{penaltyMinutes}, gamesPlayed));
}

int16_t SKATERPOINTS(int16_t goals, int16_t assists) {
  return static_cast<int16_t>(goals + assists);
}

int TEAMPOINTS(int wins, int ties) { return 2 * wins + ties; }

int16_t PERCENT(const uint8_t* record, const uint8_t* old, uint16_t denominatorOffset,
                uint16_t numeratorOffset, int16_t invert) {
  const int16_t current =
      RATIO(GETI16(record, numeratorOffset), GETI16(record, denominatorOffset));
  // In Changes mode the change of the plain ratio is shown, inverted or not.
  if (invert && (FLAG & FLAGCHANGES) == 0) return static_cast<int16_t>(1000 - current);
  const int16_t previous =
      CHANGESON(old) ? RATIO(GETI16(old, numeratorOffset), GETI16(old, denominatorOffset)) : 0;
  return static_cast<int16_t>(current - previous);
}

void PERCENT2(int16_t* r1, int16_t* r2, int16_t* r3, int16_t* r4, const uint8_t* a,
              const uint8_t* b, const uint8_t* c, const uint8_t* d, uint16_t numeratorOffset,
              uint16_t denominatorOffset) {
  int16_t* results[4] = {r1, r2, r3, r4};
  const uint8_t* records[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k)
    *results[k] =
        RATIO(GETI16(records[k], numeratorOffset), GETI16(records[k], denominatorOffset));
}

namespace {

// The statistics that are not percentages, of one block and without Changes.
int16_t plainValue(int16_t calc, const uint8_t* b) {
  switch (calc) {
    case CALCTEAMPOINTS:
      return static_cast<int16_t>(TEAMPOINTS(b[TEAMWINS], b[TEAMTIES]));
    case CALCPIMAVERAGE:
      return PIMAVERAGE(GETI16(b, TEAMPENALTYMINUTES), b[TEAMGAMESPLAYED]);
    case CALCGOALDIFFERENCE:
      return static_cast<int16_t>(GETI16(b, GOALSSCORED) - GETI16(b, TEAMGOALSALLOWED));
    default:
      return 0;
  }
}

}  // namespace

bool ISCOMPUTED(int16_t offset) {
  return offset >= CALCSHOOTINGPCT && offset <= CALCGOALDIFFERENCE;
}

int16_t COMPUTEDVALUE(int16_t calc, const uint8_t* block, const uint8_t* old) {
  switch (calc) {
    case CALCSHOOTINGPCT:
      return PERCENT(block, old, SHOTS, GOALS, 0);
    case CALCPENALTYKILLPCT:
      return PERCENT(block, old, SHORTHANDEDTIMES, POWERPLAYGOALSALLOWED, 1);
    case CALCPOWERPLAYPCT:
      return PERCENT(block, old, POWERPLAYADVANTAGES, TEAMPOWERPLAYGOALS, 0);
    default:
      break;
  }
  const int16_t value = plainValue(calc, block);
  if (!CHANGESON(old)) return value;
  return static_cast<int16_t>(value - plainValue(calc, old));
}
