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

namespace {

bool changesOn(const uint8_t* old) { return old != nullptr && (FLAG & FLAGCHANGES) != 0; }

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
  if (!changesOn(old)) return value;
  return static_cast<int16_t>(value - plainValue(calc, old));
}
