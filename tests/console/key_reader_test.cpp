// The key-sequence reader fed byte streams with pauses: every sequence shape the common
// terminals send, a lone ESC, ESC and a byte after the delay, sequences cut short, Alt,
// pastes, mouse reports and UTF-8 letters.
#include "console/key_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "console/keys.h"

namespace {

using console::Key;
namespace keys = console::keys;

// Bytes that arrive after a pause (milliseconds since the byte before).
struct Segment {
  int pauseMs;
  // Only the first byte of a segment waits for the pause; the rest arrive with no gap, the way a
  // terminal sends a whole sequence at once.
  std::string bytes;
};

// Thrown when a read without a time limit finds no bytes left. Such a read would wait for ever on
// a real terminal, so here it ends the test's read loop instead.
struct InputEnded {};

// A byte source on a simulated clock: a read that waits less than the pause before the
// next byte times out (and the pause shrinks by what it waited).
class TimedBytes : public console::ByteSource {
 public:
  // Flattens the segments into one item per byte. {120, "ab"} becomes 'a' after 120 ms and 'b'
  // after 0 ms. The cast keeps bytes above 127 positive, so they cannot be mistaken for a negative
  // code. An empty segment adds no item, so its pause is lost too.
  explicit TimedBytes(const std::vector<Segment>& segments) {
    for (const Segment& s : segments)
      for (size_t i = 0; i < s.bytes.size(); ++i)
        items_.push_back({i == 0 ? s.pauseMs : 0, static_cast<unsigned char>(s.bytes[i])});
  }
  int next(int timeoutMs) override {
    if (at_ == items_.size()) {
      // A negative timeout means wait without limit. A timed read at the end gets NO_BYTE instead,
      // as from a silent terminal, which lets the reader settle a lone ESC or a sequence cut short
      // before the input ends.
      if (timeoutMs < 0) throw InputEnded();
      return console::NO_BYTE;
    }
    // A reference, not a copy: the shortened pause has to be there for the next read.
    Item& item = items_[at_];
    // With a pause of 120 and a timeout of 50 the read gets NO_BYTE and 70 ms remain, so repeated
    // short waits add up to the full pause. A pause equal to the timeout still delivers the byte,
    // and a read without limit takes it whatever the pause.
    if (timeoutMs >= 0 && item.pauseMs > timeoutMs) {
      item.pauseMs -= timeoutMs;
      return console::NO_BYTE;
    }
    ++at_;
    return item.byte;
  }

 private:
  struct Item {
    int pauseMs;
    int byte;
  };
  std::vector<Item> items_;
  size_t at_ = 0;
};

Key B(int code) { return Key{Key::Kind::BYTE, code, {}}; }
Key X(int scan) { return Key{Key::Kind::EXTENDED, scan, {}}; }
Key P(std::string text) { return Key{Key::Kind::PASTE, 0, std::move(text)}; }
Key I() { return Key{Key::Kind::IGNORED, 0, {}}; }
// A mouse report: button code, cell, pressed or released.
Key M(int button, int column, int row, bool released = false) {
  // The values follow the order of the fields in Key: kind, code, text, column, row, released. In
  // the old-form reports of the table each number travels as one byte, its value plus 32: '+' (43)
  // is column 11, '%' (37) is row 5 and '`' (96) is wheel code 64. A space (32) therefore means
  // cell 0, which is not a cell and makes the report ignored.
  return Key{Key::Kind::MOUSE, button, {}, column, row, released};
}

// One row of the table below. The name also becomes the test's name once its punctuation is
// replaced by underscores, so two names must differ in more than punctuation or GoogleTest refuses
// the suite.
struct ReaderCase {
  const char* name;
  std::vector<Segment> input;
  std::vector<Key> expected;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const ReaderCase& c) { return out << c.name; }

}  // namespace

namespace console {
// Printed as text so that a failing case reads as the key it got.
void PrintTo(const Key& k, std::ostream* out) {
  // Indexed by the value of Key::Kind, so the order must match the enumerators, and a new kind
  // needs its name at the same place. The function stands in namespace console because GoogleTest
  // finds PrintTo through the namespace of the argument's type.
  static const char* kinds[] = {"BYTE", "EXTENDED", "PASTE", "RESIZE", "MOUSE", "IGNORED"};
  *out << kinds[static_cast<int>(k.kind)] << "(" << k.code;
  if (!k.text.empty()) *out << ", \"" << k.text << "\"";
  if (k.kind == Key::Kind::MOUSE) *out << " at " << k.column << "," << k.row << (k.released ? " released" : "");
  *out << ")";
}
}  // namespace console

namespace {

// Reads keys until the bytes run out. One reader serves the whole input, since the end of one key
// can be the start of the next: in ESC [ 1 ESC [ B the second ESC cuts the first sequence and
// opens the Down key.
std::vector<Key> readAll(const std::vector<Segment>& input, bool utf8 = true) {
  TimedBytes source(input);
  console::KeyReader reader(utf8);
  std::vector<Key> got;
  try {
    // InputEnded leaves read() before push_back runs, so the keys already collected stay intact. A
    // reader that waited without limit in the middle of a key would lose that key here, and the
    // case would fail for a missing entry.
    for (;;) got.push_back(reader.read(source));
  } catch (const InputEnded&) {
  }
  return got;
}

class KeyReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(KeyReaderCases, ReadsWholeKeys) {
  // Comparing the whole list also catches a key too many, such as the tail of a sequence leaking
  // out as letters.
  EXPECT_EQ(readAll(GetParam().input), GetParam().expected);
}

// A std::string, so that + joins it with the literals in the table. It is the byte sent by the
// terminal, while keys::ESC is the code of the key that is read.
const std::string ESC = "\x1b";

// The pauses in the table bracket the reader's time limits. A 'y' straight after ESC is Alt+y and
// ignored, but 120 ms later it is a key of its own. Inside a sequence a gap of 200 ms is bridged
// and one of 400 ms cuts it. A paste survives a gap of 500 ms but is given up before 3000 ms,
// keeping the text that came. A trailing plain letter in many cases proves that the sequence
// before it was consumed exactly. Numbers too large for a screen, even 4294967296, are held at
// 100000 and do not overflow.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyReaderCases,
    ::testing::Values(
        // Esc and what may follow it
        ReaderCase{"lone ESC", {{0, ESC}}, {B(keys::ESC)}},
        ReaderCase{"ESC then y after the delay", {{0, ESC}, {120, "y"}}, {B(keys::ESC), B('y')}},
        ReaderCase{"Alt+y", {{0, ESC + "y"}}, {I()}},
        ReaderCase{"Alt+q then q", {{0, ESC + "q"}, {200, "q"}}, {I(), B('q')}},
        ReaderCase{"Alt+Enter", {{0, ESC + "\r"}}, {I()}},
        ReaderCase{"Alt+Esc", {{0, ESC + ESC}}, {I()}},
        ReaderCase{"Alt+[ alone", {{0, ESC + "["}}, {I()}},
        ReaderCase{"Alt+O alone", {{0, ESC + "O"}}, {I()}},
        ReaderCase{"Alt with a UTF-8 letter", {{0, ESC + "\xc3\xa9"}, {0, "a"}}, {I(), B('a')}},
        // the keys the program knows, in the forms terminals send them
        ReaderCase{"arrows CSI", {{0, ESC + "[A" + ESC + "[B" + ESC + "[C" + ESC + "[D"}},
                   {X(keys::UP), X(keys::DOWN), X(keys::RIGHT), X(keys::LEFT)}},
        ReaderCase{"arrows SS3", {{0, ESC + "OA" + ESC + "OB" + ESC + "OC" + ESC + "OD"}},
                   {X(keys::UP), X(keys::DOWN), X(keys::RIGHT), X(keys::LEFT)}},
        ReaderCase{"Home and End, every form",
                   {{0, ESC + "[1~" + ESC + "[7~" + ESC + "[H" + ESC + "OH" + ESC + "[4~" + ESC +
                            "[8~" + ESC + "[F" + ESC + "OF"}},
                   {X(keys::HOME), X(keys::HOME), X(keys::HOME), X(keys::HOME), X(keys::END),
                    X(keys::END), X(keys::END), X(keys::END)}},
        ReaderCase{"Insert Delete PgUp PgDn",
                   {{0, ESC + "[2~" + ESC + "[3~" + ESC + "[5~" + ESC + "[6~"}},
                   {X(keys::INS), X(keys::DEL), X(keys::PGUP), X(keys::PGDN)}},
        ReaderCase{"F1-F4 SS3 and xterm", {{0, ESC + "OP" + ESC + "OS" + ESC + "[1;2Q" + ESC + "[R"}},
                   {X(keys::F1), X(keys::F1 + 3), X(keys::F1 + 1), X(keys::F1 + 2)}},
        ReaderCase{"F1-F12 tilde forms",
                   {{0, ESC + "[11~" + ESC + "[15~" + ESC + "[17~" + ESC + "[21~" + ESC + "[23~" +
                            ESC + "[24~"}},
                   {X(keys::F1), X(keys::F1 + 4), X(keys::F1 + 5), X(keys::F10), X(keys::F11),
                    X(keys::F12)}},
        ReaderCase{"Linux console F1 and F5", {{0, ESC + "[[A" + ESC + "[[E"}},
                   {X(keys::F1), X(keys::F1 + 4)}},
        // Shift, Alt and Ctrl with a known key: the plain key
        ReaderCase{"xterm modifiers",
                   {{0, ESC + "[1;5A" + ESC + "[1;2C" + ESC + "[1;3D" + ESC + "[5;5~" + ESC +
                            "[1;5H" + ESC + "[15;2~" + ESC + "[1;6F"}},
                   {X(keys::UP), X(keys::RIGHT), X(keys::LEFT), X(keys::PGUP), X(keys::HOME),
                    X(keys::F1 + 4), X(keys::END)}},
        ReaderCase{"rxvt modifiers", {{0, ESC + "[a" + ESC + "Ob" + ESC + "[5^" + ESC + "[6@"}},
                   {X(keys::UP), X(keys::DOWN), X(keys::PGUP), X(keys::PGDN)}},
        ReaderCase{"Alt as a second ESC", {{0, ESC + ESC + "[A" + ESC + ESC + "OB"}},
                   {X(keys::UP), X(keys::DOWN)}},
        ReaderCase{"old xterm SS3 modifier", {{0, ESC + "O5A" + ESC + "O2P"}}, {X(keys::UP), X(keys::F1)}},
        ReaderCase{"keypad in application mode", {{0, ESC + "Op" + ESC + "Oy" + ESC + "Ok" + ESC + "OM"}},
                   {B('0'), B('9'), B('+'), B(keys::ENTER)}},
        // everything else is swallowed whole
        ReaderCase{"unknown tilde number", {{0, ESC + "[99~"}, {0, "a"}}, {I(), B('a')}},
        ReaderCase{"a cursor report", {{0, ESC + "[12;40R"}}, {I()}},
        ReaderCase{"private reports", {{0, ESC + "[?1;2c" + ESC + "[>0;95;0c"}}, {I(), I()}},
        ReaderCase{"focus in and out", {{0, ESC + "[I" + ESC + "[O"}}, {I(), I()}},
        ReaderCase{"Shift+Tab and keypad 5", {{0, ESC + "[Z" + ESC + "[E"}}, {I(), I()}},
        ReaderCase{"intermediate byte", {{0, ESC + "[2$"}, {0, "~"}}, {I()}},
        ReaderCase{"a very long sequence", {{0, ESC + "[" + std::string(60, '1') + "~x"}}, {I(), B('x')}},
        // cut short: what came is dropped, what comes after the pause is keys again
        ReaderCase{"cut short, then keys", {{0, ESC + "[1;"}, {400, "5A"}}, {I(), B('5'), B('A')}},
        ReaderCase{"cut by a new sequence", {{0, ESC + "[1" + ESC + "[B"}}, {I(), X(keys::DOWN)}},
        ReaderCase{"cut by a control byte", {{0, ESC + "[1\r"}, {0, "x"}}, {I(), B('x')}},
        ReaderCase{"Linux F key cut short", {{0, ESC + "[["}, {400, "A"}}, {I(), B('A')}},
        // mouse reports: one report each, never keys
        ReaderCase{"SGR press and release", {{0, ESC + "[<0;12;5M" + ESC + "[<0;12;5m"}, {0, "q"}},
                   {M(0, 12, 5), M(0, 12, 5, true), B('q')}},
        ReaderCase{"SGR wheel and buttons with modifiers",
                   {{0, ESC + "[<64;1;1M" + ESC + "[<65;80;25M" + ESC + "[<16;3;4M" + ESC + "[<2;9;9M"}},
                   {M(64, 1, 1), M(65, 80, 25), M(16, 3, 4), M(2, 9, 9)}},
        ReaderCase{"SGR report in pieces", {{0, ESC + "[<0;1"}, {200, "2;"}, {200, "7M"}, {0, "x"}},
                   {M(0, 12, 7), B('x')}},
        ReaderCase{"SGR report cut short", {{0, ESC + "[<0;12"}, {400, ";7M"}},
                   {I(), B(';'), B('7'), B('M')}},
        ReaderCase{"SGR cells beyond any screen are held", {{0, ESC + "[<0;4294967296;99999999M"}},
                   {M(0, 100000, 100000)}},
        ReaderCase{"malformed SGR reports are swallowed",
                   {{0, ESC + "[<0;12M" + ESC + "[<0;1;2;3M" + ESC + "[<;1;2M" + ESC + "[<0:1;2;3M" +
                            ESC + "[<0;1;2~" + ESC + "[<M"}, {0, "z"}},
                   {I(), I(), I(), I(), I(), I(), B('z')}},
        ReaderCase{"an SGR report at 300 columns", {{0, ESC + "[<0;300;2M"}}, {M(0, 300, 2)}},
        ReaderCase{"old form press and release", {{0, ESC + "[M +%" + ESC + "[M#+%"}, {0, "q"}},
                   {M(0, 11, 5), M(3, 11, 5, true), B('q')}},
        ReaderCase{"old form wheel", {{0, ESC + "[Ma!!" + ESC + "[M`!!"}}, {M(65, 1, 1), M(64, 1, 1)}},
        ReaderCase{"old form cut short", {{0, ESC + "[M !"}, {400, "q"}}, {I(), B('q')}},
        ReaderCase{"old form with a cell of 0", {{0, ESC + "[M  !"}, {0, "q"}}, {I(), B('q')}},
        // ordinary bytes
        ReaderCase{"Enter, LF, Backspace, DEL, NUL",
                   {{0, std::string("\r\n\b\x7f") + std::string(1, '\0') + "z"}},
                   {B(keys::ENTER), B(keys::ENTER), B(keys::BACKSPACE), B(keys::BACKSPACE), I(),
                    B('z')}},
        ReaderCase{"UTF-8 letters to code page 437", {{0, "\xc3\xa9\xc3\x96\xc3\x9f"}},
                   {B(0x82), B(0x99), B(0xE1)}},
        ReaderCase{"a letter code page 437 lacks", {{0, "\xe2\x82\xac" "a"}}, {I(), B('a')}},
        ReaderCase{"a character cut short", {{0, "\xc3"}, {0, "a"}}, {I(), B('a')}},
        ReaderCase{"a stray continuation byte", {{0, "\xa9" "b"}}, {I(), B('b')}},
        // pastes
        ReaderCase{"paste", {{0, ESC + "[200~list.txt\r\nXy" + ESC + "[201~"}, {0, "q"}},
                   {P("list.txtXy"), B('q')}},
        ReaderCase{"paste with UTF-8 and controls",
                   {{0, ESC + "[200~J\xc3\xb6rg\t\x1b[A\x07" + ESC + "[201~"}}, {P("J\x94rg[A")}},
        ReaderCase{"empty paste", {{0, ESC + "[200~" + ESC + "[201~"}}, {P("")}},
        ReaderCase{"paste in pieces", {{0, ESC + "[200~ab"}, {500, "cd" + ESC + "[201~"}}, {P("abcd")}},
        ReaderCase{"paste whose end never comes", {{0, ESC + "[200~abc"}, {3000, "d"}},
                   {P("abc"), B('d')}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "Alt+y" becomes
      // "Alt_y". The cast is needed because isalnum is undefined for negative values.
      std::string name;
      for (const char* p = info.param.name; *p; ++p)
        name += (isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
      return name;
    });

TEST(KeyReader, AResizeBetweenKeysIsReported) {
  struct Resizing : console::ByteSource {
    int calls = 0;
    // Ignores the timeout and answers by call number. A third call throws, so the test also fails
    // if the reader asks for another byte after the 'a'.
    int next(int) override {
      if (++calls == 1) return console::RESIZED;
      if (calls == 2) return 'a';
      throw InputEnded();
    }
  } source;
  console::KeyReader reader(true);
  EXPECT_EQ(reader.read(source).kind, Key::Kind::RESIZE);
  // The same reader goes on to deliver 'a', so the resize report has neither swallowed a byte nor
  // left a key half read.
  EXPECT_EQ(reader.read(source), B('a'));
}

TEST(KeyReader, APasteKeepsAtMostItsLimitAndFindsItsEnd) {
  // 70 KB is 6 KB more than the 64 KB kept. The surplus must be read and dropped while the end
  // marker is still being looked for; otherwise the rest of the paste would turn into keystrokes.
  std::string big(70 * 1024, 'x');
  std::vector<Key> got = readAll({{0, ESC + "[200~" + big + ESC + "[201~"}, {0, "q"}});
  // Must be an ASSERT, as the lines below index both entries.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, Key::Kind::PASTE);
  EXPECT_EQ(got[0].text, std::string(64 * 1024, 'x'));
  EXPECT_EQ(got[1], B('q'));
}

TEST(KeyReader, WithoutUtf8HighBytesAreTheLocalesCharacters) {
  // In the C locale a byte above 127 is no character at all: ignored, as it always was.
  setlocale(LC_ALL, "C");
  // The literal is split because a hex escape takes every hex digit after it: "\xe9a" would be one
  // escape, not two characters. The false turns UTF-8 decoding off for the reader.
  EXPECT_EQ(readAll({{0, "\xe9" "a"}}, false), (std::vector<Key>{I(), B('a')}));
  // Pasted text follows the same rule as typed bytes: the byte that is no character is dropped,
  // and so are the line ends.
  EXPECT_EQ(console::pastedText("a\xe9\r\nb", false), "ab");
}

}  // namespace
