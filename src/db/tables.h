#pragma once
// The game's files as table images, and the values read off them at start-up.
//
// A table image is one zero-filled block: two bytes of length (unsigned, little-endian),
// the file's bytes, then a zero guard region. A table is addressed by a pointer to its
// first file byte. The guard is large enough that any stored 16-bit offset plus any field
// offset (and any team index times 744) stays inside the block, so offsets taken from the
// user's files can never reach outside memory; bytes there are never saved.
#include <cstddef>
#include <cstdint>
#include <vector>

extern uint8_t* KEYTABLE;        // key.db
extern uint8_t* ATTTABLE;        // att.db
extern uint8_t* SEASONTABLE;     // season.db
extern uint8_t* SCHEDULETABLE;   // schedule.db
extern uint8_t* TEAMTABLE;       // teams.db
extern uint8_t* CARTEAMTABLE;    // carteams.db
extern uint8_t* OLDSEASONTABLE;  // season.old, or null
extern uint8_t* OLDTEAMTABLE;    // teams.old, or null

extern int16_t MAXTEAMS;         // whole records of teams.db minus 2
extern int16_t YEAR;             // first calendar year of the season (1993 or 1992)
extern int16_t QRXTYPE;          // 1 for a teams.db of 28 records, else 0
extern int16_t MODIFIED;         // unsaved changes: set by every edit, cleared by a save
extern uint8_t SAVETABLE[30];    // 1 for each save set found at start-up (written there only)

constexpr size_t MAXFILELENGTH = 64511;
// Behind the data: room for the largest 16-bit offset plus a record, and for
// 256 team records (team index byte times 744).
constexpr size_t TABLEGUARD = 256 * 744 + 1024;

// The length held in front of a table.
uint16_t TABLELENGTH(const uint8_t* table);

// Whether the width bytes at `bytes` lie inside table's loaded file. A stored offset may
// point past its end, into the guard; a value there would never be saved, so it is never
// edited.
bool INSIDETABLE(const uint8_t* table, const uint8_t* bytes, size_t width);

// A new table image holding the given bytes (at most MAXFILELENGTH). The image stays
// owned by the table store; RELEASETABLES frees every image (tests and the fuzzer only).
uint8_t* NEWTABLE(const uint8_t* bytes, size_t length);
inline uint8_t* NEWTABLE(const std::vector<uint8_t>& bytes) {
  return NEWTABLE(bytes.data(), bytes.size());
}
// Frees every table image and resets the tables, counts and flags above (and the file
// names found at start-up) to their start-up values.
void RELEASETABLES();
