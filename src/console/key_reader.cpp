// The escape-sequence reader: CSI (ESC [ parameters intermediates final), SS3 (ESC O
// and one byte), the Linux console's ESC [ [ letter, Alt as an ESC prefix, the
// bracketed paste between ESC [200~ and ESC [201~, and xterm's mouse reports: ESC [ < b ; x
// ; y M (a press) or m (a release), and the old form ESC [ M and three bytes, each the
// number plus 32.
#include "console/key_reader.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/utf8.h"

namespace console {

namespace {

constexpr int ESC = 0x1B;
constexpr size_t PASTELIMIT = 64 * 1024;  // bytes of a paste kept; the rest is read and dropped
constexpr std::string_view PASTEEND = "\x1b[201~";

Key ignored() { return Key{Key::Kind::IGNORED, 0, {}}; }
Key extended(int scan) { return Key{Key::Kind::EXTENDED, scan, {}}; }
Key byteKey(int b) { return Key{Key::Kind::BYTE, b, {}}; }
Key mouseKey(int button, int column, int row, bool released) {
  return Key{Key::Kind::MOUSE, button, {}, column, row, released};
}

// The numbers of an SGR mouse report's parameters after the '<': exactly three, each of
// digits (held at 100000, far beyond any screen); false for anything else.
bool mouseNumbers(std::string_view parameters, int out[3]) {
  int count = 0;
  bool digits = false;
  out[0] = 0;
  for (char c : parameters) {
    if (c == ';') {
      if (!digits || ++count == 3) return false;
      out[count] = 0;
      digits = false;
    } else if (c >= '0' && c <= '9') {
      out[count] = std::min(out[count] * 10 + (c - '0'), 100000);
      digits = true;
    } else {
      return false;
    }
  }
  return digits && count == 2;
}

// The key of ESC [ n ~ (also the final bytes ^ and @ of rxvt's Ctrl and Ctrl+Shift forms).
Key tildeKey(int n) {
  switch (n) {
    case 1: case 7: return extended(keys::HOME);
    case 2: return extended(keys::INS);
    case 3: return extended(keys::DEL);
    case 4: case 8: return extended(keys::END);
    case 5: return extended(keys::PGUP);
    case 6: return extended(keys::PGDN);
    case 11: case 12: case 13: case 14: case 15: return extended(keys::F1 + n - 11);
    case 17: case 18: case 19: case 20: case 21: return extended(keys::F1 + 5 + n - 17);
    case 23: return extended(keys::F11);
    case 24: return extended(keys::F12);
    default: return ignored();
  }
}

// The key of a final letter shared by CSI and SS3: cursor keys, Home, End, F1-F4, and
// rxvt's lower-case forms of the modified arrows.
Key letterKey(int final) {
  switch (final) {
    case 'A': case 'a': return extended(keys::UP);
    case 'B': case 'b': return extended(keys::DOWN);
    case 'C': case 'c': return extended(keys::RIGHT);
    case 'D': case 'd': return extended(keys::LEFT);
    case 'H': return extended(keys::HOME);
    case 'F': return extended(keys::END);
    case 'P': case 'Q': case 'R': case 'S': return extended(keys::F1 + final - 'P');
    default: return ignored();
  }
}

// SS3 in keypad-application mode: the keypad's digits and signs are the keys they show.
Key keypadKey(int final) {
  if (final >= 'p' && final <= 'y') return byteKey('0' + final - 'p');
  switch (final) {
    case 'M': return byteKey(keys::ENTER);
    case 'k': return byteKey('+');
    case 'm': return byteKey('-');
    case 'j': return byteKey('*');
    case 'o': return byteKey('/');
    case 'n': return byteKey('.');
    default: return letterKey(final);
  }
}

}  // namespace

int localeCharacterByte(unsigned char b) {
  wint_t c = btowc(b);
  if (c == WEOF) return -1;
  return cp437Byte(static_cast<char32_t>(c));
}

std::string pastedText(std::string_view bytes, bool utf8) {
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    int b;
    if (utf8) {
      long c = decodeUtf8(bytes, i);
      b = c < 0 ? -1 : cp437Byte(static_cast<char32_t>(c));
    } else {
      unsigned char raw = static_cast<unsigned char>(bytes[i++]);
      b = raw < 128 ? (raw >= 32 && raw < 127 ? raw : -1) : localeCharacterByte(raw);
    }
    if (b >= 32 && b != 127) text.push_back(static_cast<char>(b));
  }
  return text;
}

int KeyReader::next(ByteSource& source, int timeoutMs) {
  if (pushedBack_ != NO_BYTE) {
    int b = pushedBack_;
    pushedBack_ = NO_BYTE;
    return b;
  }
  return source.next(timeoutMs);
}

Key KeyReader::read(ByteSource& source) {
  for (;;) {
    int b = next(source, -1);
    if (b == RESIZED) return Key{Key::Kind::RESIZE, 0, {}};
    if (b == NO_BYTE) continue;
    if (b == ESC) return afterEscape(source, false);
    if (b == '\r' || b == '\n') return byteKey(keys::ENTER);
    if (b == 127 || b == 8) return byteKey(keys::BACKSPACE);
    if (b == 0) return ignored();  // Ctrl+Space: a 0 would start an extended key
    if (b < 128) return byteKey(b);
    int c = character(source, b);
    return c < 0 ? ignored() : byteKey(c);
  }
}

// The code page 437 byte of a character whose first byte is first (above 127), its
// other bytes read whole; -1 when code page 437 lacks it or the bytes are malformed.
int KeyReader::character(ByteSource& source, int first) {
  if (!utf8_) return localeCharacterByte(static_cast<unsigned char>(first));
  int length = utf8Length(static_cast<unsigned char>(first));
  if (length <= 1) return -1;
  std::string bytes(1, static_cast<char>(first));
  for (int k = 1; k < length; ++k) {
    int b = next(source, timing_.sequenceDelayMs);
    if (b < 0) return -1;
    if ((b & 0xC0) != 0x80) {
      pushedBack_ = b;  // the character was cut short; the byte starts the next key
      return -1;
    }
    bytes.push_back(static_cast<char>(b));
  }
  size_t i = 0;
  long c = decodeUtf8(bytes, i);
  return c < 0 ? -1 : cp437Byte(static_cast<char32_t>(c));
}

// After an ESC: the Esc key itself when nothing follows in time, else a sequence or an
// Alt+key. With alt, this ESC followed another one (Alt with a sequence key).
Key KeyReader::afterEscape(ByteSource& source, bool alt) {
  int b = next(source, timing_.escapeDelayMs);
  if (b < 0) return alt ? ignored() : byteKey(keys::ESC);  // Alt+Esc is no Esc
  if (b == '[') return controlSequence(source);
  if (b == 'O') return shiftedSequence(source);
  if (b == ESC && !alt) return afterEscape(source, true);
  if (b == ESC) {
    pushedBack_ = b;  // three ESCs: the third starts a key of its own
    return ignored();
  }
  if (b >= 128) character(source, b);  // Alt with a letter beyond ASCII: read it whole
  return ignored();
}

// ESC [ ...: parameters 0x30-0x3F, intermediates 0x20-0x2F, a final byte 0x40-0x7E.
Key KeyReader::controlSequence(ByteSource& source) {
  std::string parameters;
  std::string intermediates;
  int final = NO_BYTE;
  for (bool first = true;; first = false) {
    int b = next(source, timing_.sequenceDelayMs);
    if (b < 0) return ignored();  // cut short: what arrived is dropped
    if (first && b == '[') {
      // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
      int letter = next(source, timing_.sequenceDelayMs);
      if (letter >= 'A' && letter <= 'E') return extended(keys::F1 + letter - 'A');
      if (letter == ESC) pushedBack_ = letter;
      return ignored();
    }
    if (b >= 0x30 && b <= 0x3F && intermediates.empty()) {
      parameters.push_back(static_cast<char>(b));
    } else if (b >= 0x20 && b <= 0x2F) {
      intermediates.push_back(static_cast<char>(b));
    } else if (b >= 0x40 && b <= 0x7E) {
      final = b;
      break;
    } else {
      if (b == ESC) pushedBack_ = b;  // a new sequence began: this one is dropped
      return ignored();
    }
    if (parameters.size() + intermediates.size() > 32) {
      // Far longer than any key: drop it, reading on to its final byte.
      for (;;) {
        int c = next(source, timing_.sequenceDelayMs);
        if (c < 0 || (c >= 0x40 && c <= 0x7E)) return ignored();
        if (c == ESC) {
          pushedBack_ = c;
          return ignored();
        }
      }
    }
  }

  if (final == 'M' && parameters.empty() && intermediates.empty()) return oldMouseReport(source);
  if (!intermediates.empty()) return ignored();
  if ((final == 'M' || final == 'm') && !parameters.empty() && parameters[0] == '<') {
    int n[3];
    if (!mouseNumbers(std::string_view(parameters).substr(1), n)) return ignored();
    return mouseKey(n[0], n[1], n[2], final == 'm');
  }
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';'))
    return ignored();  // private parameters (< = > ?): reports, not keys

  // The first parameter names the key; a second one is the Shift/Alt/Ctrl modifier,
  // which a known key does not need.
  std::vector<int> numbers(1, 0);
  bool given = false;
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& n = numbers.back();
      if (n < 100000) n = n * 10 + (c - '0');
      given = true;
    } else {
      return ignored();  // ':' sub-parameters belong to no key
    }
  }
  if (final == '~' || final == '^' || final == '@') {
    if (numbers[0] == 200 && final == '~') return paste(source);
    return tildeKey(numbers[0]);
  }
  // A letter key carries no number of its own, or 1 before its modifier.
  if (given && numbers[0] > 1) return ignored();
  if (final == 'E' || final == 'Z') return ignored();  // keypad 5, Shift+Tab
  return letterKey(final);
}

// ESC [ M and three raw bytes: the button code, the column and the row, each plus 32. A
// release names no button (3).
Key KeyReader::oldMouseReport(ByteSource& source) {
  int b[3];
  for (int& x : b) {
    x = next(source, timing_.sequenceDelayMs);
    if (x < 0) return ignored();  // cut short
  }
  if (b[0] < 32 || b[1] <= 32 || b[2] <= 32) return ignored();
  const int button = b[0] - 32;
  return mouseKey(button, b[1] - 32, b[2] - 32, (button & 3) == 3 && button < 64);
}

// ESC O x (with xterm's old modifier digits between: ESC O 5 A).
Key KeyReader::shiftedSequence(ByteSource& source) {
  for (;;) {
    int b = next(source, timing_.sequenceDelayMs);
    if (b < 0) return ignored();  // Alt+O
    if ((b >= '0' && b <= '9') || b == ';') continue;
    if (b == ESC) {
      pushedBack_ = b;
      return ignored();
    }
    if (b >= 0x40 && b <= 0x7E) return keypadKey(b);
    return ignored();
  }
}

// The text between ESC [200~ and ESC [201~, read whole. A paste whose end never comes
// ends when its bytes stop coming.
Key KeyReader::paste(ByteSource& source) {
  std::string bytes;
  std::string tail;  // the last bytes read, to find the end marker past the kept limit
  for (;;) {
    int b = next(source, timing_.pasteDelayMs);
    if (b < 0) break;
    tail.push_back(static_cast<char>(b));
    if (tail.size() > PASTEEND.size()) tail.erase(0, 1);
    if (tail == PASTEEND) {
      // The marker's bytes before its '~' were kept (or, past the limit, text was kept
      // in their place): drop as many.
      size_t marker = PASTEEND.size() - 1;
      bytes.resize(bytes.size() >= marker ? bytes.size() - marker : 0);
      break;
    }
    if (bytes.size() < PASTELIMIT + PASTEEND.size()) bytes.push_back(static_cast<char>(b));
  }
  if (bytes.size() > PASTELIMIT) bytes.resize(PASTELIMIT);
  return Key{Key::Kind::PASTE, 0, pastedText(bytes, utf8_)};
}

}  // namespace console
