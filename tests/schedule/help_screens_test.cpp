// The schedule's help window, cell for cell against tests/schedule/help_screens/*.txt.
#include <gtest/gtest.h>

#include "schedule/schedule_screen.h"
#include "schedule/schedule_search.h"
#include "support/help_screens.h"
#include "support/league.h"

// Opens the schedule on a played game of 5 October, once with F1 and once with the question mark,
// and compares each help window with its own stored text file.
TEST(HelpScreens, Schedule) {
  for (const bool f1 : {true, false}) {
    SCOPED_TRACE(f1 ? "F1" : "?");
    fixture::League l(26);
    l.team(0, "ACE", "Aces").team(1, "BEE", "Bees");
    l.game(10, 5, 0, 1, 3, 2).scheduleEnd();
    l.install();
    MONTH = 10;
    DAY = 5;
    const char* name = f1 ? "schedule" : "schedule-question-mark";
    fixture::checkHelpScreen(SCHEDULE, "", f1, fixture::helpScreenFile("schedule", name));
  }
}
