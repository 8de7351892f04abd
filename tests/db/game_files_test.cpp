// The names of the game's files: which ones the game uses, and which a save writes.
#include <gtest/gtest.h>

#include "db/game_files.h"
#include "db/tables.h"

namespace {

TEST(GameFiles, NamesOfTheGameAndOfTheSavedFiles) {
  const struct {
    const char* name;
    bool game, saved;
  } cases[] = {
      {"key.db", true, true},       {"CarTeams.DB", true, true},  {"teams.07", true, true},
      {"ATT.29", true, true},       {"season.old", true, false},  {"teams.old", true, false},
      {"schedule.db", true, false}, {"schedule.07", false, false},  // the schedule has no save sets
      {"att.old", false, false},    {"key.7", false, false},      {"key.123", false, false},
      {"key.db.07", false, false},  {"key.x.db", false, false},   {".key.db", false, false},
      {"keys.db", false, false},    {"key", false, false},        {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ISGAMEFILENAME(c.name), c.game) << c.name;
    EXPECT_EQ(ISSAVEDFILENAME(c.name), c.saved) << c.name;
  }
}

TEST(GameFiles, SaveSetNamesAndTheFileOfATable) {
  EXPECT_EQ(SETFILENAME(GAMEFILES[CARTEAMSFILE], 7), "carteams.07");
  EXPECT_EQ(SETFILENAME(GAMEFILES[KEYFILE], 29), "key.29");

  ATTTABLE = NEWTABLE({1, 2, 3});
  const uint8_t* loose = NEWTABLE({1, 2, 3});  // an image that is no game file's table
  ASSERT_NE(FILEOFTABLE(ATTTABLE), nullptr);
  EXPECT_STREQ(FILEOFTABLE(ATTTABLE)->NAME, "att.db");
  EXPECT_EQ(FILEOFTABLE(loose), nullptr);
  EXPECT_EQ(FILEOFTABLE(nullptr), nullptr);  // not the file of a table that is not loaded
  RELEASETABLES();
}

}  // namespace
