// The bulk rating adjustment: one step up or down for the rating bytes of every listed
// player, of the player under the cursor, or of the rating column under the cursor, always
// held within a range of ratings that the user sets.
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
  // In whole numbers, so that no byte wraps around: a byte stepped up from 150 lands on hi
  // and one stepped down from 0 on lo.
  void apply(uint8_t& b) const { b = static_cast<uint8_t>(std::min(std::max(b + delta, lo), hi)); }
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

void MULTIATTRIBLIMIT(int16_t* minimum, int16_t* maximum) {
  SETCOLOR(7, 0);
  *minimum = static_cast<int16_t>(GETLONG("New minimum", *minimum, 25, 500));
  *maximum = static_cast<int16_t>(GETLONG("New maximum", *maximum, *minimum, 500));
}
