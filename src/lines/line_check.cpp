// The line check: five rules every team's line-up must keep, reported one message at a time.
#include "lines/line_check.h"

#include <cstring>
#include <string>

#include "console/console.h"
#include "console/formatted.h"
#include "db/bytes.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/line_tables.h"

// The result is wider than the stored word so that -1 can't be mistaken for an offset. NOPLAYER
// (100) lies beyond the 28 slots and gives -1 as well.
int32_t ROSTERPLAYER(const uint8_t* teamRecord, uint8_t slotNumber) {
  if (slotNumber >= ROSTERSLOTS) return -1;
  const uint16_t word = GETU16(teamRecord, ROSTERSLOT(slotNumber));
  return word == EMPTYROSTERWORD ? -1 : word;
}

int16_t ISSCRATCHED(const uint8_t* teamRecord, uint8_t slotNumber) {
  for (int k = 0; k < SCRATCHSLOTS; ++k)
    if (teamRecord[SCRATCHES + k] == slotNumber) return 1;
  return 0;
}

// Compares slot numbers, not players, among count bytes from offset. NOPLAYER is compared like any
// other number, so two empty positions match.
int16_t CHECKSAMES(const uint8_t* teamRecord, int16_t offset, int16_t count) {
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j)
      if (i != j && teamRecord[offset + i] == teamRecord[offset + j]) return 1;
  return 0;
}

namespace {

// Shows one finding; 1 when the user ended the check with Esc.
bool report(const char* format, const char* name) { return WAITMESSAGE(FORMATTED(format, name).c_str()) == 1; }

bool reportCount(const char* format, int count, const char* name) {
  return WAITMESSAGE(FORMATTED(format, count, name).c_str()) == 1;
}

// Checks one team; false when the user pressed Esc at one of its messages.
bool checkTeam(int16_t team) {
  const uint8_t* record = TEAMRECORD(TEAMTABLE, team);

  int goalies = 0, skaters = 0;
  for (int j = 0; j < ROSTERSLOTS; ++j) {
    const uint16_t word = GETU16(record, ROSTERSLOT(j));
    // Only dressed players count: empty slots and scratched players are left out of both totals.
    if (word == EMPTYROSTERWORD || ISSCRATCHED(record, static_cast<uint8_t>(j))) continue;
    // The roster word is a byte offset into key.db, so it indexes KEYTABLE directly.
    if (KEYTABLE[word + POSITION] == GOALIELETTER)
      ++goalies;
    else
      ++skaters;
  }

  bool scratchedOnLine = false, emptyPosition = false;
  for (int s = 0; s < LINESLOTS; ++s) {
    const uint8_t slot = record[LINEBLOCK + s];
    // NOPLAYER must be tested first: unused scratch slots hold it too, so ISSCRATCHED would report
    // an empty position as a scratched player.
    if (slot == NOPLAYER)
      emptyPosition = true;
    else if (ISSCRATCHED(record, slot))
      scratchedOnLine = true;
  }

  int sames = 0;
  int offset = LINEBLOCK;
  for (int line = 0; line < LINECOUNT; ++line) {
    const int positions = LINELABEL(line)[LINEPOSITIONS];
    // Lines lie back to back in the block and differ in length, so each one starts where the
    // positions before it end. A line of 5 at 188 puts the next at 193.
    sames += CHECKSAMES(record, static_cast<int16_t>(offset), static_cast<int16_t>(positions));
    offset += positions;
  }

  // The named string keeps the characters alive that name points to through all the messages
  // below.
  const std::string teamName = TEAMNAME(team);
  const char* name = teamName.c_str();

  // A teams.db of 28 records sets QRXTYPE to 1 and wants 18 skaters; any other wants 22. With the
  // 2 goalies that makes 20 or 24 dressed players.
  const int wantedSkaters = QRXTYPE == 1 ? 18 : 22;
  // Each message shows only when its rule is broken, and Esc at one skips the remaining rules.
  if (scratchedOnLine && report("Scratched players on line (%s)", name)) return false;
  if (sames != 0 && report("Same players on same line (%s)", name)) return false;
  if (emptyPosition && report("Empty line position(s) (%s)", name)) return false;
  if (goalies != 2 && reportCount("%d goalies (%s)", goalies, name)) return false;
  if (skaters != wantedSkaters && reportCount("%d players (%s)", skaters, name)) return false;
  return true;
}

}  // namespace

// A negative team checks the whole league, stopping at the first Esc; a number from MAXTEAMS up
// does nothing.
void CHECKLINES(int16_t team) {
  if (team >= 0) {
    if (team < MAXTEAMS) checkTeam(team);
    return;
  }
  for (int16_t t = 0; t < MAXTEAMS; ++t)
    if (!checkTeam(t)) return;
}
