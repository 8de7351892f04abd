// The journal's layout. Numbers are little-endian; a hash is the 64-bit FNV-1a of
// known_files.h.
//
//   Header                                   Record (one per command that changed a table)
//   off  len  field                          off    len  field
//   0    8    "RINKJNL1"                     0      4    P: length of the payload
//   8    1    F: number of files             4      P    payload:
//   9    ...  F times:                         +0   8      time made (seconds since 1970)
//             1  L: length of the name         +8   1      place (0 the list, 1 the line editor)
//             L  the file's name               +9   1      N: length of the step's name
//             8  its size as loaded/saved      +10  N      the step's name
//             8  the hash of those bytes       +10+N       ranges to the payload's end:
//   end  8    hash of the header before it                 1 table, 2 offset, 2 length, bytes
//                                            4+P    8    hash of bytes 0 .. 4+P of the record
//
// A journal is valid up to its first record that is cut short (a crash while writing) or
// whose hash or layout fails; the records before it are applied, none after it.
#include "db/journal.h"

#include <cstring>

#include "db/game_files.h"
#include "db/known_files.h"
#include "db/tables.h"

namespace {

constexpr char MAGIC[8] = {'R', 'I', 'N', 'K', 'J', 'N', 'L', '1'};
constexpr size_t RANGEHEADER = 5;
constexpr size_t PAYLOADFIXED = 10;  // time, place, name length
constexpr size_t MAXPAYLOAD = 16u << 20;

void putNumber(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t getNumber(const uint8_t* at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// The ranges of a payload, checked for layout only (every range whole, a known table).
bool rangesWhole(const uint8_t* at, size_t length) {
  size_t i = 0;
  while (i < length) {
    if (length - i < RANGEHEADER || at[i] >= SAVEDFILECOUNT) return false;
    const size_t count = getNumber(at + i + 3, 2);
    if (count == 0 || length - i - RANGEHEADER < count) return false;
    i += RANGEHEADER + count;
  }
  return true;
}

// The header; 0 when there is none intact, else its length.
size_t readHeader(const uint8_t* bytes, size_t length, std::vector<JOURNALFILE>* files) {
  if (length < sizeof MAGIC + 1 || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) return 0;
  size_t at = sizeof MAGIC;
  const size_t count = bytes[at++];
  for (size_t n = 0; n < count; ++n) {
    if (at >= length) return 0;
    const size_t nameLength = bytes[at++];
    if (nameLength == 0 || length - at < nameLength + 16) return 0;
    JOURNALFILE file;
    file.NAME.assign(reinterpret_cast<const char*>(bytes + at), nameLength);
    file.SIZE = getNumber(bytes + at + nameLength, 8);
    file.HASH = getNumber(bytes + at + nameLength + 8, 8);
    files->push_back(file);
    at += nameLength + 16;
  }
  if (length - at < 8 || getNumber(bytes + at, 8) != HASHBYTES(bytes, at)) return 0;
  return at + 8;
}

}  // namespace

std::vector<uint8_t> JOURNALHEADER(const std::vector<JOURNALFILE>& files) {
  std::vector<uint8_t> out(MAGIC, MAGIC + sizeof MAGIC);
  out.push_back(static_cast<uint8_t>(files.size()));
  for (const JOURNALFILE& file : files) {
    const size_t nameLength = std::min<size_t>(file.NAME.size(), 255);
    out.push_back(static_cast<uint8_t>(nameLength));
    out.insert(out.end(), file.NAME.begin(), file.NAME.begin() + static_cast<std::ptrdiff_t>(nameLength));
    putNumber(out, file.SIZE, 8);
    putNumber(out, file.HASH, 8);
  }
  putNumber(out, HASHBYTES(out.data(), out.size()), 8);
  return out;
}

void APPENDJOURNALRECORD(std::vector<uint8_t>& out, const JOURNALRECORD& record) {
  const size_t start = out.size();
  const size_t nameLength = std::min<size_t>(record.WHAT.size(), 255);
  putNumber(out, PAYLOADFIXED + nameLength + record.RANGES.size(), 4);
  putNumber(out, static_cast<uint64_t>(record.TIME), 8);
  out.push_back(static_cast<uint8_t>(record.PLACE));
  out.push_back(static_cast<uint8_t>(nameLength));
  out.insert(out.end(), record.WHAT.begin(), record.WHAT.begin() + static_cast<std::ptrdiff_t>(nameLength));
  out.insert(out.end(), record.RANGES.begin(), record.RANGES.end());
  putNumber(out, HASHBYTES(out.data() + start, out.size() - start), 8);
}

bool READJOURNAL(const uint8_t* bytes, size_t length, JOURNALCONTENTS* contents) {
  *contents = {};
  size_t at = readHeader(bytes, length, &contents->FILES);
  if (at == 0) return false;
  while (at < length) {
    const size_t left = length - at;
    if (left < 4) {
      contents->TAIL = JOURNALTAIL::TORN;
      break;
    }
    const size_t payload = getNumber(bytes + at, 4);
    if (payload < PAYLOADFIXED || payload > MAXPAYLOAD) {
      contents->TAIL = JOURNALTAIL::DAMAGED;
      break;
    }
    if (left < 4 + payload + 8) {
      contents->TAIL = JOURNALTAIL::TORN;
      break;
    }
    const uint8_t* p = bytes + at + 4;
    const size_t nameLength = p[9];
    const bool intact = getNumber(p + payload, 8) == HASHBYTES(bytes + at, 4 + payload) &&
                        p[8] <= 1 && PAYLOADFIXED + nameLength <= payload &&
                        rangesWhole(p + PAYLOADFIXED + nameLength, payload - PAYLOADFIXED - nameLength);
    if (!intact) {
      contents->TAIL = JOURNALTAIL::DAMAGED;
      break;
    }
    JOURNALRECORD record;
    record.TIME = static_cast<int64_t>(getNumber(p, 8));
    record.PLACE = p[8];
    record.WHAT.assign(reinterpret_cast<const char*>(p + PAYLOADFIXED), nameLength);
    record.RANGES.assign(p + PAYLOADFIXED + nameLength, p + payload);
    contents->RECORDS.push_back(std::move(record));
    at += 4 + payload + 8;
  }
  return true;
}

bool JOURNALRECORDFITS(const JOURNALRECORD& record) {
  const std::vector<uint8_t>& r = record.RANGES;
  if (!rangesWhole(r.data(), r.size())) return false;
  for (size_t at = 0; at < r.size();) {
    const uint8_t* table = *SAVEDFILE(r[at]).TABLE;
    const size_t offset = getNumber(&r[at + 1], 2), count = getNumber(&r[at + 3], 2);
    if (!table || offset + count > TABLELENGTH(table)) return false;
    at += RANGEHEADER + count;
  }
  return true;
}

bool APPLYJOURNALRECORD(const JOURNALRECORD& record) {
  if (!JOURNALRECORDFITS(record)) return false;
  const std::vector<uint8_t>& r = record.RANGES;
  for (size_t at = 0; at < r.size();) {
    const size_t offset = getNumber(&r[at + 1], 2), count = getNumber(&r[at + 3], 2);
    std::memcpy(*SAVEDFILE(r[at]).TABLE + offset, &r[at + RANGEHEADER], count);
    at += RANGEHEADER + count;
  }
  return true;
}
