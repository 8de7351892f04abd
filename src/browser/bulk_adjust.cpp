// The bulk rating adjustment: one step up or down for the rating bytes of every listed
// player, of the player under the cursor, or of the rating column under the cursor, within a
// range of ratings that the user sets. A step never goes against its name: a rating at or
// beyond the bound a step heads for stays as it is.
#include <algorithm>

#include "browser/bulk_adjust.h"
#include "browser/list_view.h"
#include "console/console.h"
#include "console/input.h"
#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

uint8_t* attributesOf(uint16_t key) { return ATTTABLE + GETU16(KEYTABLE + key, ATTOFFSET); }

// The byte unit of a rating limit, never below 0.
int byteOfRating(int16_t rating) { return std::max(0, (rating - RATINGMINIMUM) / 5); }

struct Step {
  int delta, lo, hi;
  // Up: a byte below hi rises one step, at least to lo (a rating under the range comes into
  // it) and never past hi; one at or above hi stays. Down mirrors it. In whole numbers, so
  // that no byte wraps around.
  void apply(uint8_t& b) const {
    if (delta > 0 ? b >= hi : b <= lo) return;
    b = static_cast<uint8_t>(std::min(std::max(b + delta, lo), hi));
  }
};

// Bytes that a stored offset puts past the end of att.db are left alone: they would
// never reach the file.
void adjustBytes(uint16_t key, int first, int last, const Step& step) {
  uint8_t* att = attributesOf(key);
  for (int offset = first; offset <= last && INSIDETABLE(ATTTABLE, att + offset, 1); ++offset)
    step.apply(att[offset]);
}

void adjustEveryListed(int first, int last, const Step& step) {
  for (int i = 0; i < PLAYERITABLESIZE && PLAYERITABLE[i].RECORD != LISTEND; ++i)
    adjustBytes(PLAYERITABLE[i].RECORD, first, last, step);
}

}  // namespace

void MULTIATTRIBUTE(int16_t operation, int16_t minimum, int16_t maximum) {
  if (SORTCNT > KINDGOALIES || COLUMNCNT != RATINGSPAGE) return;
  if (operation < 0 || operation > 5) return;
  const int lastByte = SORTCNT == KINDGOALIES ? GOALIEATTBYTES - 1 : SKATERATTBYTES - 1;
  // A byte holds at most 255, whatever maximum the caller passes.
  const Step step{operation % 2 ? 1 : -1, std::min(byteOfRating(minimum), 255),
                  std::min(byteOfRating(maximum), 255)};

  switch (operation / 2) {
    case 0:  // every listed player, every rating byte (byte 0, the hand, never)
      adjustEveryListed(1, lastByte, step);
      MODIFIED = 1;
      break;
    case 1: {  // the player under the cursor
      const LISTENTRY* entry = CURSORENTRY();
      if (!entry) return;
      adjustBytes(entry->RECORD, 1, lastByte, step);
      MODIFIED = 1;
      break;
    }
    case 2: {  // the rating column under the cursor, for every listed player
      const SORTCOLUMN& d = SORTTABLE[SORTCNT].COLUMNS[PLAYERCURSORX];
      if (d.SOURCE == SOURCEATT && d.OFFSET > 0) {
        adjustEveryListed(d.OFFSET, d.OFFSET, step);
        MODIFIED = 1;
      }
      break;
    }
  }
  SHOWFULLLIST();
}

// Esc at either prompt leaves both limits as they were.
void MULTIATTRIBLIMIT(int16_t* minimum, int16_t* maximum) {
  SETCOLOR(7, 0);
  bool escaped = false;
  const int32_t low = GETLONG("New minimum", *minimum, 25, 500, &escaped);
  if (escaped) return;
  const int32_t high = GETLONG("New maximum", *maximum, low, 500, &escaped);
  if (escaped) return;
  *minimum = static_cast<int16_t>(low);
  *maximum = static_cast<int16_t>(high);
}
