// Field input: the text editor GETSTRING and the number editor GETLONG, driven by key
// scripts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "console/console.h"
#include "console/input.h"
#include "console/keys.h"
#include "recording_backend.h"
#include "support/scripted_backend.h"

using console::screen;
namespace keys = console::keys;
using Keys = std::function<void(console::ScriptedBackend&)>;

namespace {

class FieldInput : public ::testing::Test {
 protected:
  void SetUp() override { CLEARSCREEN(0); }
};

constexpr int BS = keys::BACKSPACE, ENTER = keys::ENTER, ESC = keys::ESC;

struct StringCase {
  const char* name;
  const char* value;
  int maximum;
  Keys keys;
  int result;
  const char* after;
};

TEST_F(FieldInput, GetstringKeys) {
  const StringCase cases[] = {
      {"Enter at once", "Otters", 20, [](auto& s) { s.key(ENTER); }, 0, "Otters"},
      {"Esc after typing", "Otters", 20, [](auto& s) { s.keys("xy").key(ESC); }, 0, "Otters"},
      {"typed and deleted", "Otters", 20, [](auto& s) { s.keys("s").key(BS).key(ENTER); }, 0,
       "Otters"},
      {"replace a letter", "G", 1, [](auto& s) { s.key(BS).keys("D").key(ENTER); }, 1, "D"},
      {"append", "PR", 40, [](auto& s) { s.keys("N.txt").key(ENTER); }, 1, "PRN.txt"},
      {"at the maximum", "abc", 3, [](auto& s) { s.keys("d").key(ENTER); }, 0, "abc"},
      {"backspace on empty", "", 5, [](auto& s) { s.key(BS).key(BS).keys("a").key(ENTER); }, 1, "a"},
      {"delete everything", "ab", 5, [](auto& s) { s.key(BS).key(BS).key(BS).key(ENTER); }, 1, ""},
      {"control keys ignored", "a", 15,
       [](auto& s) { s.key(1).key(9).key(10).key(26).key(127).key(ENTER); }, 0, "a"},
      // Letters beyond ASCII arrive as their code page 437 byte (é 0x82, ö 0x94, ß 0xE1).
      {"code page 437 letters kept", "a", 15,
       [](auto& s) { s.key(0x82).key(0x94).key(0xE1).key(ENTER); }, 1, "a\x82\x94\xE1"},
      // A paste types its printable bytes only: its line breaks and Esc never end the field.
      {"paste typed without its controls", "", 15,
       [](auto& s) { s.paste("list.txt\r\nX\x1by\t").key(ENTER); }, 1, "list.txtXy"},
      {"paste cut at the maximum", "ab", 5, [](auto& s) { s.paste("cdefgh").key(ENTER); }, 1, "abcde"},
      {"blank and tilde accepted", "", 15, [](auto& s) { s.keys(" ~").key(ENTER); }, 1, " ~"},
      // The keys a number takes for its sign, and the help key of a question, are text here.
      {"signs and ? typed", "a", 15, [](auto& s) { s.keys("-+?").key(ENTER); }, 1, "a-+?"},
      {"longer than the maximum", "abcdef", 3,
       [](auto& s) { s.keys("x").key(BS).key(BS).key(BS).keys("y").key(BS).keys("z").key(ENTER); },
       1, "abz"},
      // Extended keys are read whole and ignored: Left (75 'K'), Home (71 'G'), F1 (59 ';'),
      // Del (83 'S'), and scan codes that would act as Enter, Esc or Backspace.
      {"extended keys ignored", "ab", 10,
       [](auto& s) {
         s.ext(keys::LEFT).ext(keys::HOME).ext(keys::F1).ext(keys::DEL);
         s.ext(ENTER).ext(ESC).ext(BS).keys("c").key(ENTER);
       },
       1, "abc"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.name);
    char value[80] = {};
    strcpy(value, c.value);
    console::ScopedScript script;
    c.keys(*script);
    bool escaped = true;
    EXPECT_EQ(GETSTRING("Name", value, static_cast<int16_t>(c.maximum), &escaped), c.result);
    EXPECT_STREQ(value, c.after);
    EXPECT_EQ(escaped, std::string(c.name) == "Esc after typing");
    EXPECT_EQ(script->pending(), 0u);
    EXPECT_FALSE(screen().cursorShown());
  }
}

TEST_F(FieldInput, GetstringDrawsThePromptRowAndBlanksRowsOneAndThree) {
  for (int row = 1; row <= 3; ++row) {
    SETPOSITION(1, static_cast<int16_t>(row));
    CPUTS(std::string(80, 'x').c_str());
  }
  consoletest::RecordingBackend script;
  script.keys("d").key(BS).key(BS).key(ENTER);
  char value[16] = "abc";
  GETSTRING("Last name", value, 15);
  ASSERT_EQ(script.seen.size(), 4u);
  const std::string blanks(77, ' ');
  EXPECT_EQ(script.seen[0].rows[1], blanks + "xxx");
  EXPECT_EQ(script.seen[0].rows[3], std::string(80, ' '));  // whole: no status text remains
  EXPECT_EQ(script.seen[0].rows[2], "Last name: abc" + std::string(63, ' ') + "xxx");
  EXPECT_EQ(script.seen[1].rows[2].substr(0, 16), "Last name: abcd ");
  // after two Backspaces the removed letters are wiped
  EXPECT_EQ(script.seen[3].rows[2], "Last name: ab" + std::string(64, ' ') + "xxx");
  const int textStart = 12;  // prompt length + 3
  const int lengths[] = {3, 4, 3, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(script.seen[i].cursorShown);
    EXPECT_EQ(script.seen[i].cursorCol, textStart + lengths[i]);
    EXPECT_EQ(script.seen[i].cursorRow, 2);
  }
  EXPECT_FALSE(screen().cursorShown());
  EXPECT_STREQ(value, "ab");
}

TEST_F(FieldInput, GetstringTakesAtMostSeventyNineCharacters) {
  char value[100] = {};
  console::ScopedScript script;
  script->keys(std::string(90, 'q')).key(ENTER);
  EXPECT_EQ(GETSTRING("Output to", value, 99), 1);
  EXPECT_EQ(strlen(value), 79u);
}

struct LongCase {
  const char* name;
  int32_t value, min, max;
  Keys keys;
  int32_t result;
  bool escaped;
  const char* lastShown;  // the number shown at the last key read
};

TEST_F(FieldInput, GetlongKeys) {
  const LongCase cases[] = {
      {"held to max at start, Esc", 120, 0, 99, [](auto& s) { s.key(ESC); }, 99, true, "99"},
      {"held to min at start", -4, 1, 9, [](auto& s) { s.key(ENTER); }, 1, false, "1"},
      {"digits keep the sign", 7, -1000, 1000,
       [](auto& s) { s.keys("5-1+").key(BS).key(ENTER); }, 75, false, "75"},
      {"digit replaces the empty 0", 0, 0, 99, [](auto& s) { s.keys("4").key(ENTER); }, 4, false, "4"},
      {"typed past max", 25, 25, 500, [](auto& s) { s.keys("05").key(ENTER); }, 500, false, "2505"},
      {"typed within", 25, 25, 500, [](auto& s) { s.keys("0").key(ENTER); }, 250, false, "250"},
      {"minus below min 0", 40, 0, 99, [](auto& s) { s.keys("-").key(ENTER); }, 0, false, "-40"},
      {"plus keeps a positive", 40, 0, 99, [](auto& s) { s.keys("+").key(ENTER); }, 40, false, "40"},
      {"backspace toward zero", -123, -1000, 0, [](auto& s) { s.key(BS).key(ENTER); }, -12, false, "-12"},
      {"backspace of -5", -5, -10, 10, [](auto& s) { s.key(BS).key(ENTER); }, 0, false, "0"},
      {"Esc restores the value", 30, 0, 99, [](auto& s) { s.keys("12").key(ESC); }, 30, true, "3012"},
      {"paste gives its digits and sign", 0, -9999, 9999,
       [](auto& s) { s.paste("1\n2x3\r").paste("-").key(ENTER); }, -123, false, "-123"},
      {"letters and controls ignored", 12, 0, 999,
       [](auto& s) { s.keys("ab. ").key(9).key(200).key(ENTER); }, 12, false, "12"},
      // Extended keys are read whole: scan codes equal to a digit, +, -, Backspace,
      // Enter or Esc do nothing.
      {"extended keys ignored", 7, -100, 100,
       [](auto& s) { s.ext('5').ext('-').ext('+').ext(BS).ext(ENTER).ext(ESC).keys("1").key(ENTER); },
       71, false, "71"},
      // A digit that would leave the signed 32-bit range is ignored.
      {"overflow up", 214748364, INT32_MIN, INT32_MAX, [](auto& s) { s.keys("87").key(ENTER); },
       INT32_MAX, false, "2147483647"},
      {"overflow more digits", INT32_MAX, INT32_MIN, INT32_MAX, [](auto& s) { s.keys("0").key(ENTER); },
       INT32_MAX, false, "2147483647"},
      {"down to the lowest", -214748364, INT32_MIN, INT32_MAX,
       [](auto& s) { s.keys("9").keys("8").key(ENTER); }, INT32_MIN, false, "-2147483648"},
      {"minus of the lowest", INT32_MIN, INT32_MIN, INT32_MAX, [](auto& s) { s.keys("-+").key(ENTER); },
       INT32_MIN, false, "-2147483648"},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.name);
    consoletest::RecordingBackend script;
    c.keys(script);
    bool escaped = !c.escaped;
    EXPECT_EQ(GETLONG("Goals", c.value, c.min, c.max, &escaped), c.result);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(script.pending(), 0u);
    EXPECT_FALSE(screen().cursorShown());
    ASSERT_FALSE(script.seen.empty());
    // The number starts one column after the prompt line's colon.
    const std::string& row = script.seen.back().rows[2];
    size_t colon = row.find(':');
    ASSERT_NE(colon, std::string::npos);
    std::string number = row.substr(colon + 2);
    number = number.substr(0, number.find(' '));
    EXPECT_EQ(number, c.lastShown);
  }
}

TEST_F(FieldInput, GetlongPromptLineAndCursor) {
  for (int row = 1; row <= 3; ++row) {
    SETPOSITION(1, static_cast<int16_t>(row));
    CPUTS(std::string(80, 'x').c_str());
  }
  consoletest::RecordingBackend script;
  script.key(BS).key(BS).keys("9").key(BS).key(BS).key(ENTER);
  EXPECT_EQ(GETLONG("New minimum", 25, 25, 500), 25);
  ASSERT_EQ(script.seen.size(), 6u);
  const std::string line = "(Min 25 Max 500) New minimum:";
  ASSERT_EQ(line.size(), 29u);
  EXPECT_EQ(script.seen[0].rows[2], line + " 25" + std::string(45, ' ') + "xxx");
  EXPECT_EQ(script.seen[0].rows[1], std::string(77, ' ') + "xxx");
  EXPECT_EQ(script.seen[0].rows[3], std::string(80, ' '));
  // The number starts in column 31: the cursor follows its last digit, or sits on the 0.
  const char* shown[] = {"25", "2", "0", "9", "0", "0"};
  const int cursor[] = {33, 32, 31, 32, 31, 31};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(script.seen[i].rows[2].substr(30, 12), std::string(shown[i]) + std::string(12 - strlen(shown[i]), ' '));
    EXPECT_TRUE(script.seen[i].cursorShown);
    EXPECT_EQ(script.seen[i].cursorCol, cursor[i]);
    EXPECT_EQ(script.seen[i].cursorRow, 2);
  }
}

TEST_F(FieldInput, GetlongWithoutEscapedArgument) {
  console::ScopedScript script;
  script->key(ESC);
  EXPECT_EQ(GETLONG("Assists", 5, 0, 3), 3);
}

}  // namespace

namespace {

// Outside a field a paste is no typing: a wait or a question never takes a key from it.
TEST_F(FieldInput, PasteOutsideAFieldIsDroppedWhole) {
  console::ScopedScript script;
  script->paste("y\r\x1bq").keys("n");
  EXPECT_EQ(ASK("Do you want to save changes?"), 0);
  EXPECT_EQ(script->pending(), 0u);
  script->paste("abc").key(ESC);
  EXPECT_EQ(WAITMESSAGE("Done"), 1);
}

}  // namespace
