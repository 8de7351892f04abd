#include "stats/derived.h"

#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/state.h"
#include "stats/value.h"

int16_t RATIO(int16_t numerator, int16_t denominator) {
  return STOREDRATIO(numerator, denominator);
}

int16_t PIMAVERAGE(int16_t penaltyMinutes, int16_t gamesPlayed) {
  if (gamesPlayed == 0) return 0;
  // Every step wraps to 16 bits, as the game's own arithmetic does.
  const int16_t tenths = static_cast<int16_t>(penaltyMinutes * 10);
  const int16_t rounded = static_cast<int16_t>(tenths + gamesPlayed / 2 + 1);
  return static_cast<int16_t>(rounded / gamesPlayed);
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
