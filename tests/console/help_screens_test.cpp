// The help windows of a prompt and of a question, cell for cell against
// tests/console/help_screens/*.txt, on a screen of 25 rows and of 50.
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "console/input.h"
#include "support/help_screens.h"

namespace {

// Puts text on a fresh screen, then has checkHelpScreen run a prompt or question over it and
// compare the help window with a stored picture. The wrappers below take no arguments, so one
// table can hold them all as function pointers.
void screenWithText(int16_t mode) {
  CLEARSCREEN(mode);
  SETPOSITION(1, 5);
  CPUTS("some text the window covers");
}

void textPrompt() {
  char value[32] = "Bear";
  GETSTRING("Find", value, 20);
}
// Typing -3 after the 12 shows -12 and then -123; the minimum of -5 is applied only at Enter.
void numberPrompt() { GETLONG("Goals", 12, -5, 99); }
void question() { ASK("Are you sure to save?"); }
void questionOfThree() {
  QUESTION("Do you want to save changes?");
  ANSWERTHREE("back to the list");
}

}  // namespace

TEST(HelpScreens, PromptsAndQuestions) {
  struct Case {
    const char* name;
    void (*run)();
    int16_t mode;  // 0: 25 rows, 1: 50 rows
    const char* before;
    bool f1;
  };
  const Case cases[] = {
      {"text-prompt", textPrompt, 0, "ab", true},
      {"number-prompt", numberPrompt, 0, "-3", true},
      {"number-prompt-50-rows", numberPrompt, 1, "", true},
      {"question", question, 0, "", true},
      {"question-question-mark", question, 0, "", false},
      {"question-50-rows", question, 1, "", true},
      {"question-of-three", questionOfThree, 0, "", true},
      {"question-of-three-question-mark", questionOfThree, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screenWithText(c.mode);
    // The case name also picks the expected file, so the two must be renamed together.
    fixture::checkHelpScreen(c.run, c.before, c.f1, fixture::helpScreenFile("console", c.name));
  }
}
