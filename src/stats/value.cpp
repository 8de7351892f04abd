#include "stats/value.h"

#include "db/tables.h"
#include "stats/state.h"

bool CHANGESON(const uint8_t* old) { return old != nullptr && (FLAG & FLAGCHANGES) != 0; }

int16_t WORDI(const uint8_t* record, const uint8_t* old, int16_t offset) {
  uint16_t v = GETU16(record, offset);
  if (CHANGESON(old)) v = static_cast<uint16_t>(v - GETU16(old, offset));
  return static_cast<int16_t>(v);
}

int16_t BYTEI(const uint8_t* record, const uint8_t* old, int16_t offset) {
  const int16_t b = record[offset];
  return CHANGESON(old) ? static_cast<int16_t>(b - old[offset]) : b;
}

int16_t RATING(int16_t offset) {
  // The offset comes from a stored ATTOFFSET word plus a field: taken as unsigned, it stays
  // inside the table image however large it is, and never reaches in front of it.
  return static_cast<int16_t>(ATTTABLE[static_cast<uint16_t>(offset)] * 5 + 25);
}
