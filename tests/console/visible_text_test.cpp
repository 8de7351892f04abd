// Control characters of a league's text made visible for terminals and files.
#include <gtest/gtest.h>

#include <string>

#include "console/visible_text.h"

namespace {

using namespace std::string_literals;

// Runs text through the two escaping functions and compares the result byte for byte with a table
// of expected strings. visibleText treats its input as UTF-8: whole characters stay, while
// controls and each byte of a malformed sequence become escapes. visibleCp437 reads single bytes,
// so those from the upper half stay as letters. Both tests share this row type.
struct Case {
  const char* what;
  // Strings with a length, since one input holds a NUL in its middle that would end a plain C
  // string early.
  std::string in, out;
};

TEST(VisibleText, EveryControlIsEscapedAndEverythingElseKept) {
  const Case cases[] = {
      {"plain", "Teemu Blackik", "Teemu Blackik"},
      {"letters and arrows", "J\xC3\xB6rg 95 \xE2\x86\x92 150", "J\xC3\xB6rg 95 \xE2\x86\x92 150"},
      {"a backslash stays one", "a\\x1b", "a\\x1b"},
      {"a title", "\x1b]0;PWNED\x07 Ab", "\\x1b]0;PWNED\\x07 Ab"},
      {"a clear screen and a line break", "\x1b[2J\r\nX", "\\x1b[2J\\x0d\\x0aX"},
      {"tab, NUL and DEL", "a\tb\0c\x7f"s, "a\\x09b\\x00c\\x7f"},
      {"a C1 CSI", "\xC2\x9B" "2J", "\\u009b2J"},
      {"the last C1 and the first letter after", "\xC2\x9F\xC2\xA0", "\\u009f\xC2\xA0"},
      {"a lone byte of the upper half", "a\x9B" "2J", "a\\x9b2J"},
      {"an overlong ESC", "\xC0\x9B", "\\xc0\\x9b"},
      {"a three-byte overlong ESC", "\xE0\x80\x9B", "\\xe0\\x80\\x9b"},
      {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"a character cut short", "ab\xE2\x86", "ab\\xe2\\x86"},
      {"a four-byte letter", "\xF0\x9F\x8F\x92", "\xF0\x9F\x8F\x92"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(console::visibleText(c.in), c.out);
    // hasControls must agree with visibleText: true exactly when escaping changes the text,
    // malformed bytes included.
    EXPECT_EQ(console::hasControls(c.in), c.in != c.out);
    // What comes out is safe as it is: escaping it again changes nothing.
    EXPECT_FALSE(console::hasControls(c.out));
  }
}

TEST(VisibleText, CodePage437KeepsItsUpperHalf) {
  const Case cases[] = {
      {"letters of the upper half", "J\x94rg \x9B\x81", "J\x94rg \x9B\x81"},
      {"controls", "\x1b]0;t\x07\r\n\x7f", "\\x1b]0;t\\x07\\x0d\\x0a\\x7f"},
      {"the first and last controls", "\x01\x1f", "\\x01\\x1f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(console::visibleCp437(c.in), c.out);
  }
}

}  // namespace
