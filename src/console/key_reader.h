#pragma once
// Turns the bytes a terminal sends into whole keys. A terminal sends a key it has no byte
// for as an escape sequence, and an Alt+key as ESC and the key; read byte by byte, the
// rest of such a sequence would act as keys of its own ('[' answering a question with no,
// "15" lowering ratings). So every sequence is read whole: the keys the program knows
// come back as their PC scan code, a mouse report as one report, everything else is
// swallowed, and ESC on its own is the Esc key only when nothing follows it within the
// escape delay.
#include <string>
#include <string_view>

namespace console {

// Where the reader's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte (0..255); NO_BYTE when none arrived within timeoutMs (-1: wait for
  // ever); RESIZED only while waiting for ever, when the terminal changed its size.
  virtual int next(int timeoutMs) = 0;
};

constexpr int NO_BYTE = -1;
constexpr int RESIZED = -2;

struct Key {
  enum class Kind {
    BYTE,      // an ordinary key: code is its byte (Enter 13, Backspace 8, cp437 letters)
    EXTENDED,  // a known key without a byte: code is its PC scan code
    PASTE,     // a bracketed paste: text holds its printable bytes in code page 437
    RESIZE,    // the terminal changed its size
    MOUSE,     // a mouse report: code is its button code, column and row its cell (1-based)
    IGNORED,   // a sequence or Alt+key the program has no use for, read whole
  };
  Kind kind = Kind::IGNORED;
  int code = 0;
  std::string text;
  int column = 0, row = 0;  // MOUSE only
  bool released = false;    // MOUSE only: a button was let go

  bool operator==(const Key&) const = default;
};

struct KeyTiming {
  int escapeDelayMs = 50;     // how long a lone ESC waits for a byte that makes it a sequence
  int sequenceDelayMs = 300;  // how long a started sequence (or character) waits for its rest
  int pasteDelayMs = 2000;    // how long a paste waits for its next byte before it is taken as ended
};

class KeyReader {
 public:
  // utf8: the terminal sends UTF-8 (typed letters are decoded and stored as their code
  // page 437 byte); otherwise a byte above 127 is a character of the locale's own set.
  explicit KeyReader(bool utf8, KeyTiming timing = {}) : utf8_(utf8), timing_(timing) {}

  // Waits for and returns the next whole key.
  Key read(ByteSource& source);
  // Whether a byte read ahead is held for the next key.
  bool holdsByte() const { return pushedBack_ != NO_BYTE; }

 private:
  int next(ByteSource& source, int timeoutMs);
  Key afterEscape(ByteSource& source, bool alt);
  Key controlSequence(ByteSource& source);
  Key shiftedSequence(ByteSource& source);
  Key paste(ByteSource& source);
  Key oldMouseReport(ByteSource& source);
  int character(ByteSource& source, int first);

  bool utf8_;
  KeyTiming timing_;
  int pushedBack_ = NO_BYTE;
};

// The printable part of pasted bytes (UTF-8 when utf8), as code page 437 bytes: line
// breaks, tabs and control bytes are dropped, and characters code page 437 lacks.
std::string pastedText(std::string_view bytes, bool utf8);

// The code page 437 byte of a character typed under a non-UTF-8 locale, or -1.
int localeCharacterByte(unsigned char b);

}  // namespace console
