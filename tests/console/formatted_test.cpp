// printf-style texts of the console layer.
#include <gtest/gtest.h>

#include <string>

#include "console/formatted.h"

namespace {

TEST(Formatted, TextsOfAnyLengthComeOutWhole) {
  EXPECT_EQ(FORMATTED("Writing '%s'", "teams.db"), "Writing 'teams.db'");
  EXPECT_EQ(FORMATTED("%s", ""), "");
  // Past the first try's room: formatted again at its full length.
  const std::string name(300, 'n');
  const std::string text = FORMATTED("Couldn't open '%s' (%d)", name.c_str(), 20);
  EXPECT_EQ(text, "Couldn't open '" + name + "' (20)");
  const std::string edge(255, 'e');  // exactly the first try's room, its NUL excluded
  EXPECT_EQ(FORMATTED("%s", edge.c_str()), edge);
}

}  // namespace
