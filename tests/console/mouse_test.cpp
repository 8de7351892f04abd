// The mouse: xterm's button codes and the Windows console's mouse events as the program's
// events (plain data, so checked on every system), and the reads that must never take a
// click for a key: a prompt, a question, a wait.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "console/console.h"
#include "console/input.h"
#include "console/key_events.h"
#include "console/key_table.h"
#include "console/keys.h"
#include "console/mouse.h"
#include "support/scripted_backend.h"

namespace {

using console::MouseAction;
using console::MouseEvent;

std::optional<MouseEvent> ofReport(int button, bool released, int column, int row) {
  MouseEvent e;
  if (!console::mouseEventOfReport(button, released, column, row, &e)) return std::nullopt;
  return e;
}

TEST(MouseReports, OnlyALeftPressAndTheWheelAreEvents) {
  struct Case {
    const char* what;
    int button;
    bool released;
    int column, row;
    std::optional<MouseEvent> event;
  } cases[] = {
      {"left press", 0, false, 12, 5, MouseEvent{MouseAction::CLICK, 12, 5}},
      {"left press with Shift, Meta and Ctrl", 4 | 8 | 16, false, 1, 1, MouseEvent{MouseAction::CLICK, 1, 1}},
      {"wheel up", 64, false, 80, 25, MouseEvent{MouseAction::WHEELUP, 80, 25}},
      {"wheel down with Ctrl", 65 | 16, false, 3, 30, MouseEvent{MouseAction::WHEELDOWN, 3, 30}},
      {"left release", 0, true, 12, 5, std::nullopt},
      {"old-form release", 3, false, 12, 5, std::nullopt},
      {"middle press", 1, false, 12, 5, std::nullopt},
      {"right press", 2, false, 12, 5, std::nullopt},
      {"motion with the left button", 32, false, 12, 5, std::nullopt},
      {"wheel sideways", 66, false, 12, 5, std::nullopt},
      {"button 8", 128, false, 12, 5, std::nullopt},
      {"column 0", 0, false, 0, 5, std::nullopt},
      {"row 0", 0, false, 5, 0, std::nullopt},
      {"a cell beyond 16 bits", 0, false, 100000, 5, std::nullopt},
      {"a negative code", -1, false, 5, 5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ofReport(c.button, c.released, c.column, c.row), c.event) << c.what;
}

TEST(ConsoleMouse, PressesOfTheLeftButtonAndTheWheelAreEvents) {
  using console::ConsoleMouseEvent;
  constexpr uint32_t LEFT = console::FROMLEFT1STBUTTONPRESSED, RIGHT = 0x0002;
  constexpr uint32_t UP = 120u << 16, DOWN = static_cast<uint32_t>(static_cast<uint16_t>(-120)) << 16;
  struct Step {
    const char* what;
    ConsoleMouseEvent event;
    std::optional<MouseEvent> result;
  };
  // One sequence: the buttons held carry from event to event.
  const Step steps[] = {
      {"left press", {LEFT, 0, 11, 4}, MouseEvent{MouseAction::CLICK, 12, 5}},
      {"moved with it held", {LEFT, console::MOUSEMOVED, 12, 4}, std::nullopt},
      {"right pressed while left is held", {LEFT | RIGHT, 0, 12, 4}, std::nullopt},
      {"both released", {0, 0, 12, 4}, std::nullopt},
      {"right press alone", {RIGHT, 0, 1, 1}, std::nullopt},
      {"left pressed while right is held", {LEFT | RIGHT, 0, 2, 2}, MouseEvent{MouseAction::CLICK, 3, 3}},
      {"double click: its second press", {LEFT | RIGHT, console::DOUBLECLICK, 2, 2}, MouseEvent{MouseAction::CLICK, 3, 3}},
      {"released", {0, 0, 2, 2}, std::nullopt},
      {"wheel up", {UP, console::MOUSEWHEELED, 79, 24}, MouseEvent{MouseAction::WHEELUP, 80, 25}},
      {"wheel down", {DOWN, console::MOUSEWHEELED, 0, 0}, MouseEvent{MouseAction::WHEELDOWN, 1, 1}},
      {"a left press after the wheel", {LEFT, 0, 0, 0}, MouseEvent{MouseAction::CLICK, 1, 1}},
      {"wheel sideways", {UP, console::MOUSEHWHEELED, 0, 0}, std::nullopt},
      {"released", {0, 0, 0, 0}, std::nullopt},
      {"a press at a negative cell", {LEFT, 0, -1, 0}, std::nullopt},
  };
  uint32_t held = 0;
  for (const Step& s : steps) {
    MouseEvent e;
    const bool got = console::consoleMouseEvent(s.event, &held, &e);
    EXPECT_EQ(got ? std::optional<MouseEvent>(e) : std::nullopt, s.result) << s.what;
  }
}

class MouseAtReads : public ::testing::Test {
 protected:
  void SetUp() override { CLEARSCREEN(0); }
};

// A click or the wheel where the program asks for text, a number or an answer reaches it as
// nothing at all: the keys after it decide.
TEST_F(MouseAtReads, APromptAndAQuestionNeverSeeTheMouse) {
  {
    console::ScopedScript script;
    script->click(30, 2).mouse(MouseAction::WHEELUP, 1, 1).keys("ab").click(1, 5).key(console::keys::ENTER);
    char value[20] = "";
    EXPECT_EQ(GETSTRING("Name", value, 19), 1);
    EXPECT_STREQ(value, "ab");
  }
  {
    console::ScopedScript script;
    script->click(1, 2).keys("7").mouse(MouseAction::WHEELDOWN, 5, 5).key(console::keys::ENTER);
    EXPECT_EQ(GETLONG("Goals", 3, 0, 999), 37);  // typed after the 3 shown
  }
  {
    // Any key but y answers no: a click must not be one.
    console::ScopedScript script;
    script->click(40, 1).keys("y");
    EXPECT_EQ(ASK("Overwrite?"), 1);
  }
  {
    console::ScopedScript script;
    script->click(40, 2).keys("x");
    EXPECT_EQ(WAITMESSAGE("Saved"), 0);
    EXPECT_EQ(script->pending(), 0u);
  }
}

// Only a read for events takes the mouse: as the extended key keys::MOUSE, the event in
// MOUSEEVENT, with the keys around it in order.
TEST_F(MouseAtReads, AReadForEventsTakesItAsTheMouseKey) {
  console::ScopedScript script;
  script->keys("a").click(7, 9).ext(console::keys::DOWN);
  EXPECT_EQ(READEVENTCODE(), 'a');
  EXPECT_EQ(READEVENTCODE(), EXTKEY(console::keys::MOUSE));
  EXPECT_EQ(MOUSEEVENT, (MouseEvent{MouseAction::CLICK, 7, 9}));
  EXPECT_EQ(READEVENTCODE(), EXTKEY(console::keys::DOWN));
}

}  // namespace
