#include "stats/value.h"

#include "db/tables.h"
#include "stats/derived.h"
#include "stats/state.h"

namespace {
bool changesOn(const uint8_t* old) { return old != nullptr && (FLAG & FLAGCHANGES) != 0; }
}  // namespace

int16_t WORDI(const uint8_t* record, const uint8_t* old, int16_t offset) {
  uint16_t v = GETU16(record, offset);
  if (changesOn(old)) v = static_cast<uint16_t>(v - GETU16(old, offset));
  return static_cast<int16_t>(v);
}

uint8_t BYTEI(const uint8_t* record, const uint8_t* old, int16_t offset) {
  uint8_t b = record[offset];
  if (changesOn(old)) b = static_cast<uint8_t>(b - old[offset]);
  return b;
}

int16_t RATING(int16_t offset) {
  // The offset comes from a stored ATTOFFSET word plus a field: taken as unsigned, it stays
  // inside the table image however large it is, and never reaches in front of it.
  return static_cast<int16_t>(ATTTABLE[static_cast<uint16_t>(offset)] * 5 + 25);
}

int16_t PERCENT(const uint8_t* record, const uint8_t* old, uint16_t denominatorOffset,
                uint16_t numeratorOffset, int16_t invert) {
  const int16_t current =
      RATIO(GETI16(record, numeratorOffset), GETI16(record, denominatorOffset));
  // In Changes mode the change of the plain ratio is shown, inverted or not.
  if (invert && (FLAG & FLAGCHANGES) == 0) return static_cast<int16_t>(1000 - current);
  const int16_t previous =
      changesOn(old) ? RATIO(GETI16(old, numeratorOffset), GETI16(old, denominatorOffset)) : 0;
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
