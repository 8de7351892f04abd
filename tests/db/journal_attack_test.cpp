// The recovery journal against what shares its folder: a second copy of the editor that
// journals beside this one (a league opened with --no-lock on a file system without locks),
// and a read-only copy that takes the lock over at a save and edits on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/game_files.h"
#include "db/history.h"
#include "db/journal.h"
#include "db/journal_restore.h"
#include "db/journal_writer.h"
#include "db/league_lock.h"
#include "db/league_names.h"
#include "db/journal_runs.h"
#include "db/save_folder.h"
#include "db/tables.h"
#include "support/other_copy.h"

using namespace savefolder;

namespace {

struct Copies : JournalRuns {
  // The journal another copy of the editor made on these files, with one change of its own.
  static Bytes otherCopysJournal() {
    std::vector<uint8_t> bytes = JOURNALHEADER(JOURNALIDENTITY());
    APPENDJOURNALRECORD(bytes, {1700000000, HISTORYLIST, "the other copy's change", {4, 40, 0, 1, 0, 123}});
    return bytes;
  }
};

}  // namespace

// Two copies without a lock: the journal the other one made after this one started is
// neither replaced by this one's first flush, nor removed by its save, nor put aside when
// it quits: the other copy still appends to it, and a crash of that copy must find it.
TEST(JournalAttack, AnotherCopysJournalMadeAfterTheStartIsNeverReplacedRemovedOrMoved) {
  struct Case {
    const char* name;
    void (*end)(Copies&);
  };
  const Case cases[] = {
      {"quit with unsaved changes", [](Copies&) {
         MODIFIED = 1;
         JOURNALEND();
       }},
      {"save, then quit", [](Copies& c) {
         EXPECT_EQ(c.save(), "Save completed");
         JOURNALEND();
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Copies copies;
    ASSERT_EQ(copies.startRun(), JOURNALFOUND::NONE);
    const Bytes theirs = Copies::otherCopysJournal();
    writeBytes(JOURNALNAME, theirs);  // the other copy's first flush

    Copies::edit(ATTTABLE, 20, 77);
    JOURNALFLUSH();
    EXPECT_EQ(readFile(JOURNALNAME), theirs);
    test.end(copies);
    ASSERT_TRUE(fs::exists(JOURNALNAME));
    EXPECT_EQ(readFile(JOURNALNAME), theirs);
    EXPECT_TRUE(copies.backedUpJournals().empty());
  }
}

// A read-only copy whose save takes the lock over owns the league from then on: the edits
// it makes after that save are journaled like any writer's, and a crash loses none.
TEST(JournalAttack, AReadOnlyCopyThatTakesTheLockOverAtASaveJournalsItsLaterEdits) {
  Copies copies;
  {
    fixture::OtherCopy other;
    ASSERT_TRUE(other.held());
    LOCKLEAGUE();
    ASSERT_EQ(copies.startRun(), JOURNALFOUND::NONE);
    ASSERT_EQ(READONLY, 1);
    other.release();  // the copy that held the lock quits
    Copies::edit(ATTTABLE, 20, 77);
    ASSERT_EQ(copies.save(), "Save completed");
    ASSERT_EQ(READONLY, 0);
  }
  Copies::edit(ATTTABLE, 30, 55);
  ASSERT_TRUE(JOURNALFLUSH());
  const auto edited = bytesOf(ATTTABLE);
  ASSERT_TRUE(fs::exists(JOURNALNAME));

  // Killed: the next start offers the change made after the save.
  ASSERT_EQ(copies.startRun(), JOURNALFOUND::OFFER);
  EXPECT_EQ(ATTTABLE[20], 77);
  EXPECT_NE(ATTTABLE[30], 55);
  ASSERT_TRUE(copies.answer("y"));
  EXPECT_EQ(bytesOf(ATTTABLE), edited);
  EXPECT_EQ(HISTORYUNDOABLE(), 1u);
}

// A long run of large changes (a bulk step held down): the journal the writer leaves is
// always one the next start reads. Past the size the start reads, journaling stops with a
// word, and the changes journaled until then are offered and restored whole.
TEST(JournalAttack, AJournalGrownToTheLimitIsStillReadAtTheNextStart) {
  Copies copies;
  ASSERT_EQ(copies.startRun(), JOURNALFOUND::NONE);
  std::vector<Bytes> journaled;
  bool stopped = false;
  for (int edit = 0; !stopped && JOURNALBYTES() <= JOURNALLIMIT + (1u << 20); ++edit) {
    for (int t = 0; t < SAVEDFILECOUNT; ++t) {
      uint8_t* table = *SAVEDFILE(t).TABLE;
      for (size_t i = 0; i < TABLELENGTH(table); ++i) table[i] = static_cast<uint8_t>(table[i] ^ 0xFF);
    }
    HISTORYNOTE("every byte", HISTORYLIST);
    if (edit % 8 != 7) continue;
    if (!JOURNALFLUSH()) {
      stopped = true;
    } else {
      journaled.clear();
      for (int t = 0; t < SAVEDFILECOUNT; ++t) journaled.push_back(bytesOf(*SAVEDFILE(t).TABLE));
    }
  }
  EXPECT_TRUE(stopped);
  EXPECT_NE(TAKEJOURNALPROBLEM().find("not journaled"), std::string::npos);
  ASSERT_LE(fs::file_size(JOURNALNAME), JOURNALLIMIT);

  ASSERT_EQ(copies.startRun(), JOURNALFOUND::OFFER) << STARTNOTICE;
  ASSERT_TRUE(copies.answer("y"));
  for (int t = 0; t < SAVEDFILECOUNT; ++t) EXPECT_EQ(bytesOf(*SAVEDFILE(t).TABLE), journaled[t]) << t;
}
