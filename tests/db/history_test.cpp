// The undo history on the largest league the generator makes: 10,000 changes, their
// memory, and every one of them undone exactly.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/game_files.h"
#include "db/history.h"
#include "db/player_layout.h"
#include "db/startup.h"
#include "db/tables.h"
#include "support/league.h"

namespace {

using Tables = fixture::SavedTables;
Tables tables() { return fixture::savedTables(); }

class LargestLeague : public ::testing::Test {
 protected:
  void SetUp() override {
    // Double quotes: the one quoting that both sh and the Windows command interpreter take.
    const std::string command =
        std::string(RINKTOOL_SAMPLE) + " \"" + dir_.path().string() + "\" --largest";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string error;
    ASSERT_EQ(STARTUP(&error), 0) << error;
    players_ = TABLELENGTH(KEYTABLE) / KEYRECORDSIZE;
    HISTORYSTART();
  }
  fixture::TempDir dir_;
  fixture::InDir in_{dir_.path()};
  int players_ = 0;
};

}  // namespace

TEST_F(LargestLeague, TenThousandEditsAreKeptSmallAndAllUndoneExactly) {
  const Tables start = tables();
  // One statistics word of a player at a time, as the editor changes it.
  for (int n = 0; n < 10000; ++n) {
    const uint8_t* key = KEYTABLE + KEYRECORDSIZE * ((n * 7919) % players_);
    const uint16_t season = static_cast<uint16_t>(key[SEASONOFFSET] | key[SEASONOFFSET + 1] << 8);
    SEASONTABLE[season + GOALS] = static_cast<uint8_t>(SEASONTABLE[season + GOALS] + 1);
    ASSERT_TRUE(HISTORYNOTE("edit", HISTORYLIST));
  }
  const size_t baseline = [] {
    size_t bytes = 0;
    for (int i = 0; i < SAVEDFILECOUNT; ++i) bytes += TABLELENGTH(*SAVEDFILE(i).TABLE);
    return bytes;
  }();
  const size_t held = HISTORYBYTES();
  std::printf("players %d; 10,000 edits: history %zu bytes (%zu of it the tables' copy)\n",
              players_, held, baseline);
  EXPECT_EQ(HISTORYUNDOABLE(), 10000u);
  EXPECT_LT(held - baseline, 10000u * 100);  // under 100 bytes an edit
  const Tables edited = tables();
  while (!HISTORYUNDO(HISTORYLIST).empty()) {
  }
  EXPECT_EQ(tables(), start);
  EXPECT_EQ(MODIFIED, 0);
  while (!HISTORYREDO(HISTORYLIST).empty()) {
  }
  EXPECT_EQ(tables(), edited);
}

TEST_F(LargestLeague, TenThousandBulkStepsStayWithinTheLimit) {
  // Every rating byte of every player one step up, then down again: the largest change
  // there is, 10,000 times.
  const size_t attLength = TABLELENGTH(ATTTABLE);
  for (int n = 0; n < 10000; ++n) {
    for (size_t b = 0; b < attLength; ++b) ATTTABLE[b] = static_cast<uint8_t>(ATTTABLE[b] + (n % 2 ? -1 : 1));
    ASSERT_TRUE(HISTORYNOTE("bulk step", HISTORYLIST));
  }
  const size_t held = HISTORYBYTES();
  std::printf("players %d; 10,000 bulk steps of %zu bytes each: history %zu bytes, %zu steps kept\n",
              players_, attLength, held, HISTORYUNDOABLE());
  EXPECT_LE(held, HISTORYLIMIT + 6 * 65536 + HISTORYUNDOABLE() * 200);
  EXPECT_GE(HISTORYUNDOABLE(), HISTORYLIMIT / (attLength + 5) - 1);  // the limit, not less
  const Tables last = tables();
  size_t undone = 0;
  while (!HISTORYUNDO(HISTORYLIST).empty()) ++undone;
  EXPECT_EQ(undone, HISTORYREDOABLE());
  while (!HISTORYREDO(HISTORYLIST).empty()) {
  }
  EXPECT_EQ(tables(), last);
}
