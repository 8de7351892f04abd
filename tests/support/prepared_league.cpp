// The fixture's league installed as start-up leaves it: the tables, the consistency pass and
// the lists' start-up state. Apart from league.cpp, which needs the game database only.
#include "db/consistency.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "support/league.h"

namespace fixture {

void League::install() const {
  installTables();
  FIXI();
  PREPARELISTS();
  // The filter lasts for the program's run; a test's league starts without one.
  std::string error;
  SETLISTFILTER("", &error);
}

}  // namespace fixture
