// The recovery journal: its reader against cut and damaged bytes, and whole runs on a league
// folder: edits journaled, the run ended without a save, the next start's question.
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
#include "db/player_layout.h"
#include "db/journal_runs.h"
#include "db/save_folder.h"
#include "support/other_copy.h"

using namespace savefolder;

namespace {

std::vector<uint8_t> range(int table, size_t offset, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> r = {static_cast<uint8_t>(table), static_cast<uint8_t>(offset & 0xFF),
                            static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(bytes.size() & 0xFF),
                            static_cast<uint8_t>(bytes.size() >> 8)};
  r.insert(r.end(), bytes.begin(), bytes.end());
  return r;
}

const std::vector<JOURNALFILE> FILES = {{"teams.db", 100, 1}, {"att.db", 7, 0xFFFFFFFFFFFFFFFFull}};
const std::vector<JOURNALRECORD> RECORDS = {
    {1700000000, HISTORYLIST, "ratings up, Sid", range(4, 3, {9, 8, 7})},
    {1700000001, HISTORYLINES, "line editor change", range(0, 700, {1})},
    {1700000002, HISTORYLIST, "trade", [] {
       auto r = range(3, 0, {5, 5});
       auto more = range(2, 65000, std::vector<uint8_t>(300, 4));
       r.insert(r.end(), more.begin(), more.end());
       return r;
     }()}};

std::vector<uint8_t> journalOf(const std::vector<JOURNALRECORD>& records) {
  std::vector<uint8_t> bytes = JOURNALHEADER(FILES);
  for (const JOURNALRECORD& r : records) APPENDJOURNALRECORD(bytes, r);
  return bytes;
}

void expectRecords(const JOURNALCONTENTS& got, size_t count) {
  ASSERT_EQ(got.RECORDS.size(), count);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(got.RECORDS[i].TIME, RECORDS[i].TIME);
    EXPECT_EQ(got.RECORDS[i].PLACE, RECORDS[i].PLACE);
    EXPECT_EQ(got.RECORDS[i].WHAT, RECORDS[i].WHAT);
    EXPECT_EQ(got.RECORDS[i].RANGES, RECORDS[i].RANGES);
  }
}

}  // namespace

TEST(JournalFormat, WhatIsWrittenIsReadBack) {
  const std::vector<uint8_t> bytes = journalOf(RECORDS);
  JOURNALCONTENTS got;
  ASSERT_TRUE(READJOURNAL(bytes.data(), bytes.size(), &got));
  EXPECT_EQ(got.FILES, FILES);
  expectRecords(got, RECORDS.size());
  EXPECT_EQ(got.TAIL, JOURNALTAIL::CLEAN);
}

// A crash while the last record was written leaves any prefix of it: every whole record
// before it is read, and the cut is told from damage.
TEST(JournalFormat, ALastRecordCutAtAnyByteLeavesTheRecordsBefore) {
  const std::vector<uint8_t> whole = journalOf(RECORDS);
  const size_t lastStart = journalOf({RECORDS[0], RECORDS[1]}).size();
  for (size_t cut = lastStart; cut < whole.size(); ++cut) {
    JOURNALCONTENTS got;
    ASSERT_TRUE(READJOURNAL(whole.data(), cut, &got)) << cut;
    expectRecords(got, 2);
    EXPECT_EQ(got.TAIL, cut == lastStart ? JOURNALTAIL::CLEAN : JOURNALTAIL::TORN) << cut;
  }
}

TEST(JournalFormat, AChangedByteOfARecordEndsTheJournalBeforeIt) {
  const std::vector<uint8_t> whole = journalOf(RECORDS);
  const size_t secondStart = journalOf({RECORDS[0]}).size(), thirdStart = journalOf({RECORDS[0], RECORDS[1]}).size();
  for (size_t at = secondStart; at < thirdStart; ++at) {
    std::vector<uint8_t> bytes = whole;
    bytes[at] ^= 0x41;
    JOURNALCONTENTS got;
    ASSERT_TRUE(READJOURNAL(bytes.data(), bytes.size(), &got)) << at;
    expectRecords(got, 1);
    EXPECT_NE(got.TAIL, JOURNALTAIL::CLEAN) << at;
  }
}

TEST(JournalFormat, BytesWithoutAnIntactHeaderAreNotAJournal) {
  const std::vector<uint8_t> whole = journalOf(RECORDS);
  const size_t header = JOURNALHEADER(FILES).size();
  JOURNALCONTENTS got;
  for (size_t cut = 0; cut < header; ++cut) EXPECT_FALSE(READJOURNAL(whole.data(), cut, &got)) << cut;
  for (size_t at = 0; at < header; ++at) {
    std::vector<uint8_t> bytes = whole;
    bytes[at] ^= 0x10;
    EXPECT_FALSE(READJOURNAL(bytes.data(), bytes.size(), &got)) << at;
  }
  const std::string manifest = manifestOf({});
  EXPECT_FALSE(READJOURNAL(reinterpret_cast<const uint8_t*>(manifest.data()), manifest.size(), &got));
}

namespace {

// Runs of the editor on a league folder, with a run's edits and the tables' bytes.
struct Runs : JournalRuns {
  // Three commands of a run (one changing two tables, one undone and redone), flushed
  // as the key waits would.
  void editRun() {
    edit(ATTTABLE, 20, 77, "ratings up");
    ATTTABLE[25] = 5;
    KEYTABLE[KEYRECORDSIZE + JERSEYNUMBER] = 6;
    HISTORYNOTE("trade", HISTORYLIST);
    edit(TEAMTABLE, 50, 3, "line change");
    HISTORYUNDO(HISTORYLIST);
    HISTORYUNDO(HISTORYLIST);
    HISTORYREDO(HISTORYLIST);
    ASSERT_TRUE(JOURNALFLUSH());
  }
  static std::vector<Bytes> tables() {
    std::vector<Bytes> all;
    for (int i = 0; i < SAVEDFILECOUNT; ++i) all.push_back(bytesOf(*SAVEDFILE(i).TABLE));
    return all;
  }
  void expectFilesAsBefore() {
    for (const auto& [name, bytes] : before) EXPECT_EQ(readFile(name), bytes) << name;
  }
};

}  // namespace

TEST(JournalRestore, YesRestoresEveryChangeAsOneUndoStepEachAndWritesNoGameFile) {
  Runs runs;
  EXPECT_EQ(runs.startRun(), JOURNALFOUND::NONE);
  const auto original = Runs::tables();
  runs.editRun();
  const auto edited = Runs::tables();
  ASSERT_TRUE(fs::exists(JOURNALNAME));

  // The run ends without a save (killed): the next start finds the journal on the same files.
  ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER);
  EXPECT_EQ(Runs::tables(), original);
  ASSERT_TRUE(runs.answer("y"));
  EXPECT_EQ(Runs::tables(), edited);
  EXPECT_EQ(MODIFIED, 1);
  EXPECT_EQ(HISTORYUNDOABLE(), 6u);  // three changes, two undos, a redo
  EXPECT_NE(STARTNOTICE.find("6 changes restored"), std::string::npos) << STARTNOTICE;
  runs.expectFilesAsBefore();
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(HISTORYUNDO(HISTORYLIST).empty());
  EXPECT_EQ(Runs::tables(), original);
  EXPECT_EQ(MODIFIED, 0);

  // The restored run journals on: a second crash loses nothing either.
  for (int i = 0; i < 6; ++i) HISTORYREDO(HISTORYLIST);
  ASSERT_TRUE(JOURNALFLUSH());
  ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER);
  ASSERT_TRUE(runs.answer("y"));
  EXPECT_EQ(Runs::tables(), edited);
}

TEST(JournalRestore, NoPutsTheJournalAsideAndEscTouchesNothing) {
  Runs runs;
  runs.startRun();
  runs.editRun();
  const Bytes journal = readFile(JOURNALNAME);
  const auto original = [&] {
    runs.startRun();
    return Runs::tables();
  }();

  EXPECT_FALSE(runs.answer(std::string(1, '\x1b')));
  EXPECT_EQ(readFile(JOURNALNAME), journal);
  EXPECT_FALSE(fs::exists(BACKUPFOLDER));
  EXPECT_EQ(Runs::tables(), original);

  ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER);
  ASSERT_TRUE(runs.answer("n"));
  EXPECT_EQ(Runs::tables(), original);
  EXPECT_EQ(MODIFIED, 0);
  EXPECT_FALSE(fs::exists(JOURNALNAME));
  const auto kept = runs.backedUpJournals();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFile(kept[0]), journal);
  runs.expectFilesAsBefore();
}

TEST(JournalRestore, AJournalOnFilesChangedSinceIsNotAppliedButKept) {
  Runs runs;
  runs.startRun();
  runs.editRun();
  const Bytes journal = readFile(JOURNALNAME);
  Bytes season = runs.before["season.db"];
  season[100] ^= 1;  // the game ran meanwhile
  writeBytes("season.db", season);

  EXPECT_EQ(runs.startRun(), JOURNALFOUND::STALE);
  EXPECT_NE(STARTNOTICE.find("'season.db' changed"), std::string::npos) << STARTNOTICE;
  EXPECT_FALSE(fs::exists(JOURNALNAME));
  const auto kept = runs.backedUpJournals();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFile(kept[0]), journal);
  EXPECT_EQ(readFile("season.db"), season);
  EXPECT_TRUE(runs.answer(""));  // nothing is asked
}

// Killed past a save's commit point, before the journal was removed: the files hold all of
// it, so it goes without a word (no "changed since" for changes that were saved); but one
// with a damaged record is kept aside, as every damaged journal is.
TEST(JournalRestore, AJournalTheFilesHoldAlreadyIsRemovedQuietlyUnlessARecordIsDamaged) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    Runs runs;
    runs.startRun();
    runs.editRun();
    Bytes journal = readFile(JOURNALNAME);
    EXPECT_EQ(runs.save(), "Save completed");
    if (damaged) {
      const Bytes record = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};  // its hash fails
      journal.insert(journal.end(), record.begin(), record.end());
    }
    JOURNALRESET();  // the run that wrote it has ended
    writeBytes(JOURNALNAME, journal);
    const auto saved = Runs::tables();

    const JOURNALFOUND found = runs.startRun();
    EXPECT_EQ(Runs::tables(), saved);
    if (damaged) {
      EXPECT_EQ(found, JOURNALFOUND::STALE);
      EXPECT_EQ(runs.backedUpJournals().size(), 1u);
      EXPECT_NE(STARTNOTICE, "");
    } else {
      EXPECT_EQ(found, JOURNALFOUND::EMPTY);
      EXPECT_TRUE(runs.backedUpJournals().empty());
      EXPECT_EQ(STARTNOTICE, "");
    }
    EXPECT_FALSE(fs::exists(JOURNALNAME));
  }
}

// The program's own journal cut at every byte of its last record: the whole records
// before the cut are offered and restored, nothing of the cut one.
TEST(JournalRestore, AJournalCutInItsLastRecordRestoresTheRecordsBefore) {
  Runs runs;
  runs.startRun();
  runs.editRun();
  const Bytes whole = readFile(JOURNALNAME);
  JOURNALCONTENTS contents;
  ASSERT_TRUE(READJOURNAL(whole.data(), whole.size(), &contents));
  ASSERT_EQ(contents.RECORDS.size(), 6u);
  std::vector<uint8_t> before = JOURNALHEADER(contents.FILES);
  for (size_t i = 0; i + 1 < contents.RECORDS.size(); ++i) APPENDJOURNALRECORD(before, contents.RECORDS[i]);
  ASSERT_EQ(Bytes(whole.begin(), whole.begin() + static_cast<long>(before.size())), before);

  JOURNALRESET();  // the run that wrote it has ended (Windows lets no one rewrite a file held open)
  writeBytes(JOURNALNAME, before);
  ASSERT_EQ(readFile(JOURNALNAME), before);
  ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER);
  ASSERT_TRUE(runs.answer("y"));
  ASSERT_EQ(HISTORYUNDOABLE(), 5u);
  const auto expected = Runs::tables();
  for (size_t cut = before.size() + 1; cut < whole.size(); ++cut) {
    JOURNALRESET();  // the run that wrote it has ended (Windows lets no one rewrite a file held open)
    writeBytes(JOURNALNAME, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER) << cut;
    ASSERT_TRUE(runs.answer("y")) << cut;
    EXPECT_EQ(HISTORYUNDOABLE(), 5u) << cut;
    EXPECT_EQ(Runs::tables(), expected) << cut;
  }
}

TEST(JournalRestore, ARecordThatDoesNotFitTheTablesStopsTheRestoreThere) {
  Runs runs;
  runs.startRun();
  std::vector<uint8_t> bytes = JOURNALHEADER(JOURNALIDENTITY());
  const size_t attLength = TABLELENGTH(ATTTABLE);
  APPENDJOURNALRECORD(bytes, {1700000000, HISTORYLIST, "first", range(4, 10, {1, 2})});
  APPENDJOURNALRECORD(bytes, {1700000000, HISTORYLIST, "beyond", range(4, attLength - 1, {1, 2})});
  APPENDJOURNALRECORD(bytes, {1700000000, HISTORYLIST, "after", range(4, 30, {3})});
  writeBytes(JOURNALNAME, bytes);

  ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER);
  const Bytes untouchedEnd(ATTTABLE + attLength - 1, ATTTABLE + attLength);
  const uint8_t at30 = ATTTABLE[30];
  ASSERT_TRUE(runs.answer("y"));
  EXPECT_EQ(ATTTABLE[10], 1);
  EXPECT_EQ(ATTTABLE[11], 2);
  EXPECT_EQ(Bytes(ATTTABLE + attLength - 1, ATTTABLE + attLength), untouchedEnd);
  EXPECT_EQ(ATTTABLE[30], at30);
  EXPECT_EQ(HISTORYUNDOABLE(), 1u);
  EXPECT_NE(STARTNOTICE.find("1 change restored; the next one in the journal is damaged"), std::string::npos)
      << STARTNOTICE;
  const auto kept = runs.backedUpJournals();
  ASSERT_EQ(kept.size(), 1u);  // the journal as found, for whoever wants to look at it
  EXPECT_EQ(readFile(kept[0]), bytes);
}

TEST(JournalRestore, AFileUnderTheJournalsNameThatIsNotOneIsLeftAloneAndNamed) {
  Runs runs;
  const std::string junk = "notes of mine, not a journal";
  writeBytes(JOURNALNAME, Bytes(junk.begin(), junk.end()));
  EXPECT_EQ(runs.startRun(), JOURNALFOUND::NOTOURS);
  EXPECT_NE(STARTNOTICE.find(JOURNALNAME), std::string::npos) << STARTNOTICE;
  runs.editRun();  // the run's edits are not journaled over it
  EXPECT_EQ(readFile(JOURNALNAME), Bytes(junk.begin(), junk.end()));
  MODIFIED = 1;
  JOURNALEND();
  EXPECT_EQ(readFile(JOURNALNAME), Bytes(junk.begin(), junk.end()));
  EXPECT_FALSE(fs::exists(BACKUPFOLDER));
}

TEST(JournalRestore, ACompletedSaveRemovesTheJournalAndTheNextOneStartsOnTheSavedFiles) {
  Runs runs;
  runs.startRun();
  runs.editRun();
  EXPECT_EQ(runs.save(), "Save completed");
  EXPECT_FALSE(fs::exists(JOURNALNAME));
  const auto saved = Runs::tables();
  Runs::edit(ATTTABLE, 60, 99);
  ASSERT_TRUE(JOURNALFLUSH());
  const auto edited = Runs::tables();

  ASSERT_EQ(runs.startRun(), JOURNALFOUND::OFFER);
  for (int i = 0; i < SAVEDFILECOUNT; ++i) EXPECT_EQ(Runs::tables()[i], saved[i]) << i;
  ASSERT_TRUE(runs.answer("y"));
  EXPECT_EQ(HISTORYUNDOABLE(), 1u);
  EXPECT_EQ(Runs::tables(), edited);
}

TEST(JournalRestore, TheEndOfARunKeepsUnsavedChangesAsideAndDropsAJournalOfNone) {
  Runs runs;
  runs.startRun();
  runs.editRun();
  JOURNALEND();  // quit with n
  EXPECT_FALSE(fs::exists(JOURNALNAME));
  EXPECT_EQ(runs.backedUpJournals().size(), 1u);

  runs.startRun();
  Runs::edit(ATTTABLE, 20, 1);
  HISTORYUNDO(HISTORYLIST);  // back at the saved state
  ASSERT_TRUE(JOURNALFLUSH());
  ASSERT_TRUE(fs::exists(JOURNALNAME));
  EXPECT_EQ(MODIFIED, 0);
  JOURNALEND();
  EXPECT_FALSE(fs::exists(JOURNALNAME));
  EXPECT_EQ(runs.backedUpJournals().size(), 1u);
}

TEST(JournalRestore, AReadOnlyCopyWritesNoJournalAndLeavesTheOthersAlone) {
  Runs runs;
  runs.startRun();
  runs.editRun();
  const Bytes journal = readFile(JOURNALNAME);
  {
    fixture::OtherCopy other;
    ASSERT_TRUE(other.held());
    LOCKLEAGUE();
    ASSERT_EQ(READONLY, 1);
    EXPECT_EQ(runs.startRun(), JOURNALFOUND::NONE);
    runs.editRun();
    MODIFIED = 1;
    JOURNALEND();
    EXPECT_EQ(readFile(JOURNALNAME), journal);
    EXPECT_FALSE(fs::exists(BACKUPFOLDER));
  }
  READONLY = 0;
  STARTNOTICE.clear();
}
