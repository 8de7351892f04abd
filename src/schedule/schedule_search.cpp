// Finding the games of the shown date, and choosing the date of the first visit.
#include "db/tables.h"
#include "schedule/schedule_layout.h"
#include "schedule/schedule_search.h"
#include "stats/lists.h"
#include "stats/state.h"

int16_t MONTH = 0;
int16_t DAY = 0;

namespace {
// A record whose date the screen can show; the first visit never opens at any other.
bool hasDate(const uint8_t* r) {
  return r[GAMEMONTH] >= 1 && r[GAMEMONTH] <= 12 && r[GAMEDAY] >= 1 && r[GAMEDAY] <= 31;
}
bool isPlayed(const uint8_t* r) { return hasDate(r) && r[FIRSTSCORE] != NOSCORE; }
bool playsIn(const uint8_t* r, int16_t team) {
  return hasDate(r) && (r[FIRSTTEAM] == team || r[SECONDTEAM] == team);
}

// The end record, or the limit of the file when it has none.
const uint8_t* gamesEnd() {
  const uint8_t* const limit = SCHEDULELIMIT();
  const uint8_t* p = SCHEDULEGAMES();
  while (p < limit && p[GAMEMONTH] != SCHEDULEEND) p += SCHEDULERECORDSIZE;
  return p;
}

// The last record before end (searching back towards the first) that satisfies pred, or null.
template <typename Pred>
const uint8_t* lastBefore(const uint8_t* end, Pred pred) {
  for (const uint8_t* p = end; p > SCHEDULEGAMES();) {
    p -= SCHEDULERECORDSIZE;
    if (pred(p)) return p;
  }
  return nullptr;
}
// The first record before end that satisfies pred, or null.
template <typename Pred>
const uint8_t* firstBefore(const uint8_t* end, Pred pred) {
  for (const uint8_t* p = SCHEDULEGAMES(); p < end; p += SCHEDULERECORDSIZE)
    if (pred(p)) return p;
  return nullptr;
}

// The first visit: the latest played game of the selected team (of all teams with the All
// bit set, or when no listed team is selected). Sets MONTH, DAY and YEAR; returns the first
// game of that date, or null when the schedule holds no dated game.
const uint8_t* chooseDate() {
  const uint8_t* const end = gamesEnd();
  const uint8_t* p = lastBefore(end, isPlayed);
  if (!p) {
    p = firstBefore(end, hasDate);  // nothing played yet: the season's first game
  } else if (!(FLAG & FLAGALL) && TEAM < TEAMLISTLINES) {
    const int16_t team = TEAM;
    auto ofTeam = [team](const uint8_t* r) { return playsIn(r, team); };
    const uint8_t* latest = lastBefore(p + SCHEDULERECORDSIZE, ofTeam);
    if (!latest) latest = firstBefore(end, ofTeam);  // the team has not played yet
    if (latest) p = latest;  // else the team has no game: stay at the latest played game
  }
  if (!p) {
    MONTH = SEASONFIRSTMONTH;
    DAY = 1;
    return nullptr;
  }
  MONTH = p[GAMEMONTH];
  DAY = p[GAMEDAY];
  while (p > SCHEDULEGAMES()) {
    const uint8_t* before = p - SCHEDULERECORDSIZE;
    if (before[GAMEMONTH] != MONTH || before[GAMEDAY] != DAY) break;
    p = before;
  }
  if (MONTH < SEASONFIRSTMONTH) ++YEAR;
  return p;
}
}  // namespace

const uint8_t* FINDSCHEDULE() {
  if (MONTH == 0) return chooseDate();
  const uint8_t* const limit = SCHEDULELIMIT();
  for (const uint8_t* p = SCHEDULEGAMES(); p < limit && p[GAMEMONTH] != SCHEDULEEND;
       p += SCHEDULERECORDSIZE) {
    if (p[GAMEMONTH] != MONTH) continue;
    if (p[GAMEDAY] == DAY) return p;
    if (p[GAMEDAY] > DAY) return nullptr;
  }
  return nullptr;
}

std::vector<const uint8_t*> GAMESOFDATE() {
  std::vector<const uint8_t*> games;
  const uint8_t* const first = FINDSCHEDULE();
  if (!first) return games;
  const uint8_t* const limit = SCHEDULELIMIT();
  for (const uint8_t* r = first; r < limit; r += SCHEDULERECORDSIZE)
    if (r[GAMEMONTH] == MONTH && r[GAMEDAY] == DAY) games.push_back(r);
  return games;
}
