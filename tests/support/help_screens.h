#pragma once
// The help window of a screen, cell for cell, against a text file kept beside the tests:
// where the frame stands, every character and every colour. With RINKTOOL_WRITE_HELP_SCREENS
// set in the environment the files are written from what is shown instead (once, from a
// build whose help is known to be right), and the test fails so that no run passes that way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/backend.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen.h"
#include "support/snapshots.h"

namespace fixture {

namespace helpscreens {

constexpr uint8_t TOPLEFT = 218, TOPRIGHT = 191, BOTTOMLEFT = 192;
constexpr uint8_t FRAMEATTR = 0x09;

inline const console::Cell& cellOf(const ScreenShot& shot, int column, int row) {
  return shot.cells[static_cast<size_t>((row - 1) * console::COLUMNS + column - 1)];
}

inline bool isFrame(const ScreenShot& shot, int column, int row, uint8_t ch) {
  const console::Cell& c = cellOf(shot, column, row);
  return c.ch == ch && c.attr == FRAMEATTR;
}

inline void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace helpscreens

// Where the window stands on a shot: its corners, or found false.
struct HelpWindow {
  bool found = false;
  int left = 0, top = 0, right = 0, bottom = 0;
};

inline HelpWindow findHelpWindow(const ScreenShot& shot) {
  using namespace helpscreens;
  HelpWindow w;
  for (int row = 1; row <= shot.rows && !w.found; ++row)
    for (int column = 1; column <= console::COLUMNS && !w.found; ++column) {
      if (!isFrame(shot, column, row, TOPLEFT)) continue;
      int right = column + 1;
      while (right <= console::COLUMNS && !isFrame(shot, right, row, TOPRIGHT)) ++right;
      int bottom = row + 1;
      while (bottom <= shot.rows && !isFrame(shot, column, bottom, BOTTOMLEFT)) ++bottom;
      if (right > console::COLUMNS || bottom > shot.rows) continue;
      w = {true, column, row, right, bottom};
    }
  return w;
}

// The window as text: a line of where it stands, its characters (code page 437 shown as
// UTF-8), then its colours, one letter per cell, after a legend of the letters.
inline std::string helpWindowText(const ScreenShot& shot, const HelpWindow& w) {
  using namespace helpscreens;
  std::ostringstream out;
  out << "window at column " << w.left << ", row " << w.top << " of " << shot.rows << " rows, "
      << (w.right - w.left + 1) << " x " << (w.bottom - w.top + 1) << " cells\n";
  std::string characters, colours, legend;
  std::string seen;  // attributes in order of first appearance; the letter is the index
  for (int row = w.top; row <= w.bottom; ++row) {
    for (int column = w.left; column <= w.right; ++column) {
      const console::Cell& c = cellOf(shot, column, row);
      appendUtf8(characters, console::cp437Glyph(c.ch));
      size_t index = seen.find(static_cast<char>(c.attr));
      if (index == std::string::npos) {
        index = seen.size();
        seen += static_cast<char>(c.attr);
        char entry[16];
        std::snprintf(entry, sizeof entry, " %c=%02X", static_cast<char>('a' + index), c.attr);
        legend += entry;
      }
      colours += static_cast<char>('a' + index);
    }
    characters += '\n';
    colours += '\n';
  }
  out << characters << "colours:" << legend << "\n" << colours;
  return out.str();
}

// The window on shown must be the one in file (a path below the source tree), and every
// character around it as it was on before: the window covers the screen and writes nothing
// else. (Colours around it may differ: the list takes its cursor line off before the help.)
inline void expectHelpScreen(const ScreenShot& before, const ScreenShot& shown,
                             const std::filesystem::path& file) {
  const HelpWindow w = findHelpWindow(shown);
  ASSERT_TRUE(w.found) << "no help window on the screen:\n" << shown.text();
  ASSERT_FALSE(findHelpWindow(before).found) << "a window before the help key:\n" << before.text();
  ASSERT_EQ(before.rows, shown.rows);
  for (int row = 1; row <= shown.rows; ++row)
    for (int column = 1; column <= console::COLUMNS; ++column) {
      if (row >= w.top && row <= w.bottom && column >= w.left && column <= w.right) continue;
      ASSERT_EQ(helpscreens::cellOf(before, column, row).ch,
                helpscreens::cellOf(shown, column, row).ch)
          << "the help wrote outside its window at column " << column << ", row " << row;
    }
  const std::string text = helpWindowText(shown, w);
  if (std::getenv("RINKTOOL_WRITE_HELP_SCREENS")) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    FAIL() << "written " << file << " (unset RINKTOOL_WRITE_HELP_SCREENS to compare)";
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no fixture " << file << "; the window is:\n" << text;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), text) << "the help window differs from " << file;
}

// Runs a screen with the keys of before, then the help key (F1, or else ?) and one key that
// closes the window, and checks the window against the file.
template <class Run>
void checkHelpScreen(Run run, const std::string& before, bool f1,
                     const std::filesystem::path& file) {
  SnapshotScript script;
  script.keys(before);
  if (f1) script.ext(console::keys::F1);
  else script.keys("?");
  script.keys("x");
  try {
    run();
  } catch (const console::ScriptEnded&) {
  }
  const size_t helpKeys = f1 ? 2 : 1;
  ASSERT_GE(script.shots.size(), helpKeys + 2);
  // The last read found the script used up, the one before it read the closing key.
  const size_t shownAt = script.shots.size() - 2;
  const ScreenShot& beforeHelp = script.shots[shownAt - helpKeys];
  expectHelpScreen(script.shots[shownAt - 1], script.shots[shownAt], file);
  EXPECT_TRUE(script.shots.back() == beforeHelp) << "the screen did not come back as it was";
}

// The fixture file of a case: tests/<layer>/help_screens/<name>.txt in the source tree.
inline std::filesystem::path helpScreenFile(const char* layer, const std::string& name) {
  return std::filesystem::path(RINKTOOL_SOURCE_DIR) / "tests" / layer / "help_screens" /
         (name + ".txt");
}

}  // namespace fixture
