/*
 * Owns the memory of all table images and the global pointers and counts that describe the loaded
 * league. NEWTABLE allocates an image and records it in one store; callers put the result into a
 * table pointer themselves. Replacing such a pointer frees nothing, so older pointers stay valid
 * until RELEASETABLES empties the store and resets everything together.
 */
#include "db/tables.h"

#include "db/backups.h"
#include "db/files.h"
#include "db/known_files.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

uint8_t* KEYTABLE = nullptr;
uint8_t* ATTTABLE = nullptr;
uint8_t* SEASONTABLE = nullptr;
uint8_t* SCHEDULETABLE = nullptr;
uint8_t* TEAMTABLE = nullptr;
uint8_t* CARTEAMTABLE = nullptr;
uint8_t* OLDSEASONTABLE = nullptr;
uint8_t* OLDTEAMTABLE = nullptr;

int16_t MAXTEAMS = 0;
int16_t YEAR = 0;
int16_t QRXTYPE = 0;
int16_t MODIFIED = 0;
uint8_t SAVETABLE[30] = {};

namespace {
struct FreeBlock {
  void operator()(uint8_t* p) const { std::free(p); }
};
// Every image ever made; they live until RELEASETABLES (in the program: until the end).
std::vector<std::unique_ptr<uint8_t, FreeBlock>>& store() {
  static std::vector<std::unique_ptr<uint8_t, FreeBlock>> images;
  return images;
}
}  // namespace

uint16_t TABLELENGTH(const uint8_t* table) {
  // For 744 bytes the prefix is 0xE8, 0x02: 232 + 2 * 256 = 744.
  return static_cast<uint16_t>(table[-2] | (table[-1] << 8));
}

bool INSIDETABLE(const uint8_t* table, const uint8_t* bytes, size_t width) {
  // The first test keeps the difference from going negative before the cast. In a table of 744
  // bytes, width 2 fits at offset 742 but not at 743.
  return bytes >= table && static_cast<size_t>(bytes - table) + width <= TABLELENGTH(table);
}

uint8_t* NEWTABLE(const uint8_t* bytes, size_t length) {
  if (length > MAXFILELENGTH) return nullptr;
  // calloc: the guard's pages stay untouched, so they cost no resident memory.
  auto* block = static_cast<uint8_t*>(std::calloc(2 + length + TABLEGUARD, 1));
  if (!block) return nullptr;
  store().emplace_back(block);
  block[0] = static_cast<uint8_t>(length & 0xFF);
  block[1] = static_cast<uint8_t>((length >> 8) & 0xFF);
  // An empty vector may pass a null pointer, which memcpy must not get even for zero bytes.
  if (length) std::memcpy(block + 2, bytes, length);
  return block + 2;
}

void RELEASETABLES() {
  store().clear();
  // The images are gone now, so a pointer kept here would dangle.
  KEYTABLE = ATTTABLE = SEASONTABLE = SCHEDULETABLE = nullptr;
  TEAMTABLE = CARTEAMTABLE = OLDSEASONTABLE = OLDTEAMTABLE = nullptr;
  MAXTEAMS = YEAR = QRXTYPE = MODIFIED = 0;
  std::memset(SAVETABLE, 0, sizeof SAVETABLE);
  FORGETFILENAMES();
  FORGETKNOWN();
  FORGETBACKUP();
}
