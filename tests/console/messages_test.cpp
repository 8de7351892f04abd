// Console primitives: centred text, the message rows, waits and questions, the line writer,
// screen modes and clipping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "recording_backend.h"
#include "support/scripted_backend.h"

using console::screen;
namespace keys = console::keys;

namespace {

class Console : public ::testing::Test {
 protected:
  // The screen and these settings are globals that outlive a test, so each test starts from the
  // same ones: 21 lines, no output stream, a blank screen.
  void SetUp() override {
    SCREENLINES = 21;
    // Null sends PPRINT to the screen; a stream set here receives the text instead.
    PRINTTERI = nullptr;
    CLEARSCREEN(0);
  }
  // Runs even when an ASSERT has left a test early, so a later test never prints into the stream
  // of an earlier one.
  void TearDown() override { PRINTTERI = nullptr; }

  // Fills a row with 'x' so a test sees exactly which cells were written.
  static void fillRow(int row) {
    // Leaves the cursor behind column 80, so a caller must set the position again before it
    // writes.
    SETPOSITION(1, row);
    CPUTS(std::string(80, 'x').c_str());
  }
};

TEST_F(Console, SpaceHoldsSeventySevenBlanks) {
  // 77 columns is also the width that the tests below expect MESSAGE to blank.
  EXPECT_EQ(strlen(SPACE), 77u);
  EXPECT_EQ(std::string(SPACE), std::string(77, ' '));
}

TEST_F(Console, CenterPadsBothSidesFromTheCursor) {
  struct Case {
    // The pad on each side is 38 - length / 2 in whole numbers. Length 5 gives 36 + 5 + 36 = 77
    // columns and length 10 gives 33 + 10 + 33 = 76, so an even text leaves one column fewer
    // written.
    size_t length;
    int pad;
  } cases[] = {{0, 38}, {1, 38}, {2, 37}, {5, 36}, {10, 33}, {76, 0}, {77, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    std::string text(c.length, 'a');
    for (size_t i = 0; i < c.length; ++i) text[i] = static_cast<char>('a' + i % 26);
    // Filled again for each case: the 'x' cells left at the end show exactly where CENTER stopped
    // writing.
    fillRow(1);
    SETPOSITION(1, 1);
    CENTER(text.c_str());
    std::string pad(c.pad, ' ');
    std::string written = pad + text + pad;
    EXPECT_EQ(written.size(), c.length % 2 ? 77u : 76u);
    EXPECT_EQ(screen().rowText(1), written + std::string(80 - written.size(), 'x'));
    if (c.length) {
      // find counts from 0 and columns from 1, so index 38 is column 39. A text of 5 letters
      // starts at index 36, column 37.
      EXPECT_EQ(screen().rowText(1).find('a'), 38 - c.length / 2);  // column 39 - L/2
    }
    EXPECT_EQ(screen().cursorCol(), 1 + static_cast<int>(written.size()));
  }
}

TEST_F(Console, CenterOfATextTooWideShowsItsFirstEightyCharacters) {
  // From 78 characters on there is no padding and the text starts at the cursor. 78 leaves two 'x'
  // cells standing, 80 fills the row and 120 loses its last 40 characters.
  for (size_t length : {78u, 80u, 120u}) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + i % 26));
    fillRow(1);
    SETPOSITION(1, 1);
    CENTER(text.c_str());
    std::string shown = text.substr(0, 80);
    EXPECT_EQ(screen().rowText(1), shown + std::string(80 - shown.size(), 'x'));
    EXPECT_EQ(screen().rowText(2), std::string(80, ' '));  // nothing spilled over
  }
}

TEST_F(Console, CenterUsesTheCurrentColour) {
  SETCOLOR(12, 0);
  SETPOSITION(1, 5);
  CENTER("ab");
  // The attribute holds the background in the high four bits and the foreground in the low four.
  // "ab" is written as 37 + 2 + 37 = 76 columns, so the padding is coloured up to column 76 and
  // column 77 keeps the default 0x07.
  EXPECT_EQ(screen().attrAt(1, 5), 0x0C);
  EXPECT_EQ(screen().attrAt(39, 5), 0x0C);
  EXPECT_EQ(screen().attrAt(76, 5), 0x0C);
  EXPECT_EQ(screen().attrAt(77, 5), 0x07);
}

TEST_F(Console, MessageCentresOnRowOneAndBlanksRowTwo) {
  consoletest::RecordingBackend script;
  script.key('a');
  // Puts the "Press any key" line on row 2, so that there is something for MESSAGE to remove; the
  // ASSERT confirms it is there.
  WAITKEY();
  ASSERT_NE(screen().rowText(2).find("Press any key to continue"), std::string::npos);
  fillRow(1);
  // A mark in column 80 shows whether the blanking runs past column 77.
  screen().setCell(80, 2, {'z', 0x07});
  MESSAGE("Save completed");
  // 14 characters get 38 - 7 = 31 blanks on each side, 76 columns in all, which leaves four 'x'
  // cells of the filled row.
  EXPECT_EQ(screen().rowText(1), std::string(31, ' ') + "Save completed" + std::string(31, ' ') +
                                     "xxxx");
  EXPECT_EQ(screen().rowText(2), std::string(79, ' ') + "z");  // columns 1 to 77 only
}

TEST_F(Console, WaitsShowThePressAnyKeyLine) {
  consoletest::RecordingBackend script;
  script.key('a').key('b');
  WAITKEY();
  WAITMESSAGE("Line 1 has no goalie");
  // The backend records the screen at each read, so seen[0] is what stood there while WAITKEY
  // waited and seen[1] belongs to WAITMESSAGE.
  ASSERT_EQ(script.seen.size(), 2u);
  const std::string press = std::string(26, ' ') + "Press any key to continue" + std::string(26, ' ');
  EXPECT_EQ(script.seen[0].rows[2].substr(0, 77), press);
  EXPECT_EQ(script.seen[1].rows[2].substr(0, 77), press);
  EXPECT_NE(script.seen[1].rows[1].find("Line 1 has no goalie"), std::string::npos);
  EXPECT_FALSE(script.seen[1].cursorShown);
}

// Each answer key is followed by 'z': the read after the question must get exactly 'z',
// so an extended key leaves no scan-code byte behind.
TEST_F(Console, AnswersOfQuestionsAndWaits) {
  // Each key is tried on three functions. ASK returns 1 for y or Y and 0 for the other keys here,
  // while WAITMESSAGE returns 1 for Esc alone.
  struct Case {
    const char* name;
    // A function rather than a key code, because plain and extended keys are queued by different
    // calls. The lambdas capture nothing and so convert to plain function pointers.
    void (*keys)(console::ScriptedBackend&);
    int ask, waitMessage;
  } cases[] = {
      {"y", [](console::ScriptedBackend& s) { s.key('y'); }, 1, 0},
      {"Y", [](console::ScriptedBackend& s) { s.key('Y'); }, 1, 0},
      {"n", [](console::ScriptedBackend& s) { s.key('n'); }, 0, 0},
      {"Enter", [](console::ScriptedBackend& s) { s.key(keys::ENTER); }, 0, 0},
      {"Esc", [](console::ScriptedBackend& s) { s.key(keys::ESC); }, 0, 1},
      {"Up", [](console::ScriptedBackend& s) { s.ext(keys::UP); }, 0, 0},
      // scan codes equal to y or Esc would answer if they were taken for keys
      {"extended 121", [](console::ScriptedBackend& s) { s.ext('y'); }, 0, 0},
      {"extended 27", [](console::ScriptedBackend& s) { s.ext(keys::ESC); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // Each function gets a script of its own, so a key left over from one cannot answer the
      // next.
      console::ScopedScript script;
      c.keys(*script);
      script->key('z');
      EXPECT_EQ(ASK("Are you sure to save?"), c.ask);
      EXPECT_EQ(GETKEY(), 'z');
    }
    {
      console::ScopedScript script;
      c.keys(*script);
      script->key('z');
      EXPECT_EQ(WAITMESSAGE("Save failed"), c.waitMessage);
      EXPECT_EQ(GETKEY(), 'z');
    }
    {
      console::ScopedScript script;
      c.keys(*script);
      script->key('z');
      WAITKEY();
      EXPECT_EQ(GETKEY(), 'z');
    }
  }
}

// A question of three answers: y and n in either case and Esc answer; every other key,
// the extended keys whose scan codes equal an answer among them, leaves it standing.
TEST_F(Console, AnswersOfAQuestionOfThree) {
  // Unlike ASK, which takes Enter for a no, ANSWERTHREE goes on reading until a valid key comes.
  // The cases with two keys check this: the first must be passed over and the second give the
  // answer, with -1 standing for Esc.
  struct Case {
    const char* name;
    void (*keys)(console::ScriptedBackend&);
    int answer;
  } cases[] = {
      {"y", [](console::ScriptedBackend& s) { s.key('y'); }, 1},
      {"Y", [](console::ScriptedBackend& s) { s.key('Y'); }, 1},
      {"n", [](console::ScriptedBackend& s) { s.key('n'); }, 0},
      {"N", [](console::ScriptedBackend& s) { s.key('N'); }, 0},
      {"Esc", [](console::ScriptedBackend& s) { s.key(keys::ESC); }, -1},
      {"Enter, then y", [](console::ScriptedBackend& s) { s.key(keys::ENTER).key('y'); }, 1},
      {"a letter, then Esc", [](console::ScriptedBackend& s) { s.key('q').key(keys::ESC); }, -1},
      {"extended 121, then n", [](console::ScriptedBackend& s) { s.ext('y').key('n'); }, 0},
      {"extended 27, then y", [](console::ScriptedBackend& s) { s.ext(keys::ESC).key('y'); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::ScopedScript script;
    c.keys(*script);
    script->key('z');
    EXPECT_EQ(ANSWERTHREE("back"), c.answer);
    EXPECT_EQ(GETKEY(), 'z');
  }
}

// Row 3 (the list's status line, to column 80) is blanked whole while the question asks.
TEST_F(Console, AskShowsTheQuestionAlone) {
  // The row is blank after SetUp, so without this the check for blanks would prove nothing.
  fillRow(3);
  consoletest::RecordingBackend script;
  script.key('n');
  ASK("Do you want to save changes?");
  ASSERT_EQ(script.seen.size(), 1u);
  EXPECT_NE(script.seen[0].rows[1].find("Do you want to save changes?"), std::string::npos);
  EXPECT_EQ(script.seen[0].rows[2], std::string(80, ' '));
  EXPECT_EQ(script.seen[0].rows[3], std::string(80, ' '));
}

TEST_F(Console, PprintToAStreamWritesTheTextAndOneLineFeed) {
  FILE* out = tmpfile();
  ASSERT_NE(out, nullptr);
  fillRow(4);
  SETPOSITION(1, 4);
  // Taken after the row is filled, so an equal value later means that printing to the stream drew
  // nothing.
  uint64_t before = screen().generation();
  PRINTTERI = out;
  // An empty row must still give a line feed, and the percent sign and the bytes above 127 must
  // pass through unchanged.
  const char* rows[] = {"", "Team  GP  W  L", "100% \x84\xFF"};
  size_t expected = 0;
  for (const char* row : rows) {
    PPRINT(row);
    // One more for the line feed. The file position goes 1, 16, 24; tmpfile opens in binary mode,
    // so a line feed stays a single byte on every system.
    expected += strlen(row) + 1;
    EXPECT_EQ(static_cast<size_t>(ftell(out)), expected);
  }
  PRINTTERI = nullptr;
  EXPECT_EQ(screen().generation(), before);  // nothing reached the screen
  EXPECT_EQ(screen().rowText(4), std::string(80, 'x'));

  std::string bytes(expected, '\0');
  // C requires repositioning between writing to a stream and reading from it.
  rewind(out);
  ASSERT_EQ(fread(bytes.data(), 1, expected, out), expected);
  EXPECT_EQ(bytes, std::string("\nTeam  GP  W  L\n100% \x84\xFF\n"));
  fclose(out);
}

TEST_F(Console, PprintToTheScreenWritesAtTheCursorWithoutLineEnd) {
  SETCOLOR(2, 6);
  SETPOSITION(5, 7);
  // The text must be taken literally: used as a format, %s would look for an argument that was
  // never passed. Its 9 characters move the cursor from column 5 to 14.
  PPRINT("50%s done");
  EXPECT_EQ(screen().rowText(7), "    50%s done" + std::string(67, ' '));
  EXPECT_EQ(screen().attrAt(5, 7), 0x62);
  EXPECT_EQ(screen().cursorCol(), 14);
  EXPECT_EQ(screen().cursorRow(), 7);
}

TEST_F(Console, ClearscreenModes) {
  struct Case {
    // Mode -1 derives the rows from SCREENLINES: 21 gives 25, 36 gives 40 and 46 gives 50. Mode 0
    // asks for 25 rows and 1 for 50, whatever SCREENLINES says. Mode 7 sets no mode and keeps the
    // rows. The mode is set even if the screen already has that many rows, as in {21, 1, 50, 50}.
    int screenLines, mode, rowsBefore, rowsAfter;
    bool modeSet;
  } cases[] = {
      {46, -1, 25, 50, true}, {21, -1, 50, 25, true}, {21, 0, 50, 25, true},
      {46, 0, 50, 25, true},  {21, 1, 25, 50, true},  {21, 1, 50, 50, true},
      {21, 7, 50, 50, false}, {46, 7, 25, 25, false}, {36, -1, 25, 40, true}, {36, 0, 40, 25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("SCREENLINES " + std::to_string(c.screenLines) + " mode " + std::to_string(c.mode));
    screen().reset(c.rowsBefore);
    consoletest::RecordingBackend backend;
    SCREENLINES = static_cast<int16_t>(c.screenLines);
    // Disturbs everything CLEARSCREEN has to restore: colour, cursor position, text, focus row and
    // the visible cursor. Mode 7 must restore them as well, but its focus row is not checked.
    SETCOLOR(14, 1);
    SETPOSITION(10, 20);
    CPUTS("left over");
    screen().setFocusRow(20);
    CURSORON();
    CLEARSCREEN(static_cast<int16_t>(c.mode));
    EXPECT_EQ(screen().rows(), c.rowsAfter);
    EXPECT_EQ(backend.modes, c.modeSet ? std::vector<int>{c.rowsAfter} : std::vector<int>{});
    EXPECT_FALSE(screen().cursorShown());
    EXPECT_EQ(screen().cursorCol(), 1);
    EXPECT_EQ(screen().cursorRow(), 1);
    EXPECT_EQ(OLDFRONT, 7);
    EXPECT_EQ(OLDBACK, 0);
    EXPECT_EQ(screen().attr(), 0x07);
    for (int row = 1; row <= c.rowsAfter; ++row) {
      // ASSERT stops at the first wrong row instead of reporting up to 50.
      ASSERT_EQ(screen().rowText(row), std::string(80, ' ')) << "row " << row;
      ASSERT_EQ(screen().attrAt(80, row), 0x07);
    }
    if (c.modeSet) {
      EXPECT_EQ(screen().focusRow(), 1);  // a new mode forgets the focus row
    }
  }
  SCREENLINES = 21;
}

TEST_F(Console, SetcolorKeepsBothColoursForLaterDrawing) {
  SETCOLOR(7, 6);
  EXPECT_EQ(OLDFRONT, 7);
  EXPECT_EQ(OLDBACK, 6);
  SETCOLOR(0, 5);
  SETPOSITION(3, 4);
  CPUTS("ab");
  // Background 5 and foreground 0 make 0x50. Column 5 was not written and keeps 0x07, so SETCOLOR
  // by itself repaints nothing.
  EXPECT_EQ(screen().attrAt(3, 4), 0x50);
  EXPECT_EQ(screen().attrAt(4, 4), 0x50);
  EXPECT_EQ(screen().attrAt(5, 4), 0x07);
}

TEST_F(Console, OutputIsClippedAtColumnEighty) {
  SETPOSITION(75, 3);
  // "abcdef-42" starts at column 75, so six characters fit. The rest is dropped and does not wrap
  // to row 4.
  CPRINTF("%s-%d", "abcdef", 42);
  EXPECT_EQ(screen().rowText(3), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(screen().rowText(4), std::string(80, ' '));
  SETPOSITION(79, 5);
  PPRINT("xyz");
  EXPECT_EQ(screen().rowText(5), std::string(78, ' ') + "xy");
  EXPECT_EQ(screen().rowText(6), std::string(80, ' '));
}

TEST_F(Console, CprintfFormatsLongOutput) {
  std::string name(300, 'n');
  SETPOSITION(1, 9);
  CPRINTF("%s|%5d", name.c_str(), -12);
  EXPECT_EQ(screen().rowText(9), std::string(80, 'n'));
  // The name, the bar and "  -12" make 306 characters. The cursor advances over all of them
  // although only 80 are visible, so clipping does not change the position.
  EXPECT_EQ(screen().cursorCol(), 1 + 300 + 6);
}

TEST_F(Console, GetkeyReadsThroughTheBackend) {
  console::ScopedScript script;
  script->key('a').ext(keys::F1);
  EXPECT_EQ(GETKEY(), 'a');
  // An extended key takes two calls: first 0, then its scan code. A caller that stops at the 0
  // would read the code as an ordinary key.
  EXPECT_EQ(GETKEY(), 0);
  EXPECT_EQ(GETKEY(), keys::F1);
  EXPECT_THROW(GETKEY(), console::ScriptEnded);
}

TEST_F(Console, EndscreenGivesTheTerminalBack) {
  struct Ending : console::ScriptedBackend {
    int shutdowns = 0;
    void shutdown() override { ++shutdowns; }
  } ending;
  console::setBackend(&ending);
  ENDSCREEN();
  // The backend is a local object, so it must be unset before the test returns.
  console::setBackend(nullptr);
  EXPECT_EQ(ending.shutdowns, 1);
}

}  // namespace
