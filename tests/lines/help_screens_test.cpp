// The line editor's help window in each of its modes, cell for cell against
// tests/lines/help_screens/*.txt.
#include <gtest/gtest.h>

#include <string>

#include "lines/line_editor.h"
#include "support/help_screens.h"
#include "support/league.h"

// Opens LINEEDITOR on one installed team, once for each case, and has the help window compared
// with the stored screen of that name.
TEST(HelpScreens, LineEditorInEachMode) {
  struct Case {
    const char* name;
    const char* before;
    bool f1;
  };
  const Case cases[] = {
      {"line-editor-player-cursor", "", true},
      {"line-editor-line-cursor", " ", true},
      {"line-editor-question-mark", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::League l(8);
    l.team(0, "ACE", "Aces");
    for (int j = 0; j < 20; ++j)
      l.player(0, 1 + j, j < 2 ? 'G' : 'C', "Al", "Ames" + std::to_string(j));
    fixture::validLines(l, 0);
    l.install();
    // The editor keeps its mode between visits; without this reset the third case would open in
    // the mode that the second one's Space left.
    LEDITX = LEDITY = LEDITMODE = 0;
    fixture::checkHelpScreen(LINEEDITOR, c.before, c.f1, fixture::helpScreenFile("lines", c.name));
  }
}
