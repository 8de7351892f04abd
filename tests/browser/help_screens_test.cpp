// The help window of the list screen in every state that changes it, cell for cell against
// tests/browser/help_screens/*.txt: the kind, the page, all teams, Changes, play-offs, the
// filter and the screen height each change its notes, its keys or its layout.
#include <gtest/gtest.h>

#include <string>

#include "browser/event.h"
#include "stats/filter.h"
#include "support/help_screens.h"
#include "support/league.h"

namespace {

fixture::League league() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces");
  l.fillerTeams(1);
  l.player(0, 9, 'D', "Bob", "Bear");
  l.player(0, 12, 'C', "Cal", "Cole");
  l.player(0, 30, 'G', "Gus", "Goal");
  l.player(1, 4, 'L', "Lou", "Lind");
  l.game(10, 5, 0, 1, 3, 2).scheduleEnd();
  l.snapshot();  // season.old and teams.old, so that I turns Changes on
  return l;
}

struct Case {
  const char* name;    // the fixture's file name
  const char* before;  // keys that bring the list into the state
  bool f1;             // F1, or else ?
};

const Case cases[] = {
    {"players-statistics", "", true},
    {"players-statistics-question-mark", "", false},
    {"players-ratings", "o", true},
    {"players-statistics-all-teams", "*", true},
    {"players-ratings-all-teams", "o*", true},
    {"players-changes", "i", true},
    {"players-play-offs", "u", true},
    {"players-ratings-play-offs-all-teams", "ou*", true},
    {"players-changes-play-offs-all-teams", "iu*", true},
    {"players-statistics-50-rows", "m", true},
    {"players-ratings-50-rows", "mo", true},
    {"goalies-statistics", "p", true},
    {"goalies-ratings", "po", true},
    {"goalies-ratings-all-teams-play-offs", "po*u", true},
    {"teams-page-1", "pp", true},
    {"teams-page-2", "ppo", true},
    {"teams-ratings", "ppoo", true},
    {"teams-changes-play-offs", "ppiu", true},
    {"teams-all-teams-flag", "pp*", true},
    {"teams-50-rows", "ppm", true},
    {"players-filter", "vGP>=1 and P=D\r", true},
    {"teams-filter-off-here", "vP=D\rpp/", true},  // / after the notice that P is no team column
};

}  // namespace

TEST(HelpScreens, ListScreenInEveryState) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(SETLISTFILTER("", &error));  // the filter lasts from run to run
    league().install();
    fixture::checkHelpScreen(EVENT, c.before, c.f1, fixture::helpScreenFile("browser", c.name));
  }
}
