// What the main loop costs a console that is written cell by cell (the Windows backend):
// each frame writes only the rows that changed, and what it writes makes the console equal
// to the screen model.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser/event.h"
#include "console/backend.h"
#include "support/scripted_backend.h"
#include "console/keys.h"
#include "console/presented_rows.h"
#include "console/screen.h"
#include "support/league.h"

namespace {

namespace k = console::keys;
using console::Cell;
using console::COLUMNS;
using console::MAXROWS;

// Presents each frame through PresentedRows into a mirror of the console, then reads the
// next key from the script. Like the console backend it presents nothing before the second
// byte of an extended key, which it has read with the first.
class PresentingBackend : public console::Backend {
 public:
  console::ScriptedBackend script;
  std::vector<size_t> cells;  // cells written by the frame before each key read
  int wrongFrames = 0;        // frames after which the mirror differed from the screen

  int readByte(const console::Screen& screen) override {
    if (secondByte_) {
      secondByte_ = false;
      return script.readByte(screen);
    }
    cells.push_back(presented_.present(screen, 0, screen.rows(), [&](int first, int count, const Cell (*rows)[COLUMNS]) {
      for (int y = 0; y < count; ++y)
        for (int x = 0; x < COLUMNS; ++x) mirror_[first + y][x] = rows[y][x];
    }));
    for (int y = 0; y < screen.rows(); ++y)
      for (int x = 0; x < COLUMNS; ++x)
        if (!(mirror_[y][x] == screen.cell(x + 1, y + 1))) {
          ++wrongFrames;
          y = screen.rows();
          break;
        }
    const int b = script.readByte(screen);
    secondByte_ = b == k::EXTENDED;
    return b;
  }
  void modeChanged(int) override { presented_.invalidate(); }

 private:
  console::PresentedRows presented_;
  Cell mirror_[MAXROWS][COLUMNS];
  bool secondByte_ = false;
};

fixture::League fortySkaters() {
  fixture::League league(28);
  league.fillerTeams(0);
  for (int i = 0; i < 40; ++i)
    league.player(0, i + 1, 'C', "Skater", std::string{static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)},
                  i < 28 ? -2 : -1);  // 28 roster slots; the rest on none
  return league;
}

TEST(FrameCost, OnlyTheRowsThatChangedAreWritten) {
  fortySkaters().install();
  PresentingBackend backend;
  console::setBackend(&backend);
  // Frames: 0 the first; 1 after Down; 2 after PgDn; 3 after Right (the column cursor);
  // 4 after "M" (50 rows); 5 after "M" again (25 rows), when the script has ended.
  backend.script.ext(k::DOWN).ext(k::PGDN).ext(k::RIGHT).keys("M").keys("M");
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
  console::setBackend(nullptr);
  ASSERT_EQ(backend.cells.size(), 6u);
  const auto& c = backend.cells;
  EXPECT_EQ(backend.wrongFrames, 0);
  EXPECT_EQ(c[0], 25u * COLUMNS);  // the first frame: everything
  EXPECT_EQ(c[1], 3u * COLUMNS);   // Down: the old and the new cursor line, and row 3, which names the entry
  EXPECT_LE(c[2], 25u * COLUMNS);  // PgDn: at most the rows of the new page
  EXPECT_EQ(c[3], 2u * COLUMNS);   // Right: the cursor line and row 2, which names the column
  EXPECT_EQ(c[4], 50u * COLUMNS);  // a new mode: all of it
  EXPECT_EQ(c[5], 25u * COLUMNS);
  std::printf("cells written: first frame %zu, Down %zu, PgDn %zu, Right %zu, M %zu, M again %zu\n", c[0],
              c[1], c[2], c[3], c[4], c[5]);
}

}  // namespace
