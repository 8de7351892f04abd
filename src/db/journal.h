#pragma once
// The recovery journal: every change of a table since the files were loaded or last saved,
// kept in the league folder (.rinktool-journal) so that a run that ends without a save
// (a closed terminal, a signal, a crash, the power) loses nothing. The format is described
// at the top of journal.cpp; the writer is in journal_writer.cpp, the restore at start in
// journal_restore.cpp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The identity of one game file a journal applies to: its contents as loaded or saved.
struct JOURNALFILE {
  std::string NAME;
  uint64_t SIZE = 0;
  uint64_t HASH = 0;
  bool operator==(const JOURNALFILE&) const = default;
};

// One command's change. RANGES: table number (1 byte), offset and length (2 bytes each,
// little-endian), then the bytes the range holds after the command; one after another.
struct JOURNALRECORD {
  int64_t TIME = 0;  // seconds since 1970, when it was made
  int16_t PLACE = 0;  // HISTORYLIST or HISTORYLINES
  std::string WHAT;
  std::vector<uint8_t> RANGES;
};

enum class JOURNALTAIL {
  CLEAN,    // every byte belongs to a whole record
  TORN,     // the last record is cut short (a crash while it was written)
  DAMAGED,  // a whole record whose checksum or layout fails; nothing after it is read
};

struct JOURNALCONTENTS {
  std::vector<JOURNALFILE> FILES;
  std::vector<JOURNALRECORD> RECORDS;  // the whole, intact records before the tail
  JOURNALTAIL TAIL = JOURNALTAIL::CLEAN;
};

// The header of a new journal on these files.
std::vector<uint8_t> JOURNALHEADER(const std::vector<JOURNALFILE>& files);
// Appends one record in the journal's layout.
void APPENDJOURNALRECORD(std::vector<uint8_t>& out, const JOURNALRECORD& record);
// Reads a journal; false when the bytes are not a journal of ours (no intact header).
bool READJOURNAL(const uint8_t* bytes, size_t length, JOURNALCONTENTS* contents);

// Whether every range of the record lies inside the tables as they are now.
bool JOURNALRECORDFITS(const JOURNALRECORD& record);
// Writes the record's bytes into the tables; false (nothing written) when it does not fit.
bool APPLYJOURNALRECORD(const JOURNALRECORD& record);

// Bytes a journal may grow to; one beyond is not read.
constexpr size_t JOURNALLIMIT = 256u << 20;
