// The names of the records as text: "First Last", the team's long name and code, each read
// up to its NUL and never past its field, whatever bytes a file holds there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "support/league.h"

namespace {

// Writes the bytes of text over a field (no terminator added: the case says where a NUL is).
void put(std::vector<uint8_t>& file, size_t at, const std::string& text) {
  std::memcpy(file.data() + at, text.data(), text.size());
}

TEST(Names, PlayerNameIsFirstBlankLastWithinEachField) {
  const struct {
    const char* what;
    std::string first, last;  // the bytes written over the two fields
    std::string expected;
  } cases[] = {
      {"plain", std::string("Bob\0", 4), std::string("Bear\0", 5), "Bob Bear"},
      {"no first name", std::string("\0", 1), std::string("Bear\0", 5), " Bear"},
      {"15 letters, the most a name holds", std::string("Fifteen-letters\0", 16),
       std::string("X\0", 2), "Fifteen-letters X"},
      // A first name filling its 16 bytes runs straight into the last name's field.
      {"first name without a NUL", "Sixteen-letters!", std::string("Bear\0", 5), "Sixteen-letters! Bear"},
      {"last name without a NUL, before the next field", std::string("Bob\0", 4), "Sixteen-letters!",
       "Bob Sixteen-letters!"},
      {"code page 437 bytes kept as they are", std::string("\xe1\x84\0", 3), std::string("M\x81ller\0", 7),
       "\xe1\x84 M\x81ller"},
  };
  for (const auto& c : cases) {
    fixture::League league;
    league.team(0, "BEA", "Bears");
    const uint16_t key = league.player(0, 9, 'D', "A", "B");
    const uint16_t next = league.player(0, 10, 'D', "Next", "Player");
    put(league.key, key + FIRSTNAME, c.first);
    put(league.key, key + LASTNAME, c.last);
    league.installTables();
    EXPECT_EQ(PLAYERNAME(key), c.expected) << c.what;
    EXPECT_EQ(PLAYERNAME(next), "Next Player") << c.what;
    RELEASETABLES();
  }
}

TEST(Names, TeamNameAndCodeWholeOrCutToWhatAStoredNameHolds) {
  fixture::League league;
  league.team(0, "BEA", "Bears", "Bears");
  league.team(1, "OTT", "Otters", "Otters");
  // Team 1 fills both fields without a NUL: its code runs into its name, its name into its
  // short name.
  put(league.teams, TEAMRECORDSIZE + TEAMCODE, "ABCDE");
  put(league.teams, TEAMRECORDSIZE + LONGNAME, "Twentyone-characters!");
  league.installTables();

  EXPECT_EQ(TEAMNAME(0), "Bears");
  EXPECT_EQ(TEAMNAME(0, TEAMNAMECHARACTERS), "Bears");
  EXPECT_EQ(TEAMCODETEXT(0), "BEA");
  EXPECT_EQ(TEAMCODETEXT(0, TEAMCODECHARACTERS), "BEA");

  EXPECT_EQ(TEAMNAME(1), "Twentyone-characters!");
  EXPECT_EQ(TEAMNAME(1, TEAMNAMECHARACTERS), "Twentyone-characters");
  EXPECT_EQ(TEAMCODETEXT(1), "ABCDE");
  EXPECT_EQ(TEAMCODETEXT(1, TEAMCODECHARACTERS), "ABCD");
  // A larger limit still ends at the field.
  EXPECT_EQ(TEAMNAME(1, 100), "Twentyone-characters!");
  EXPECT_EQ(TEAMCODETEXT(1, 100), "ABCDE");
  RELEASETABLES();
}

}  // namespace
