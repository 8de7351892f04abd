#include "console/visible_text.h"

#include "console/utf8.h"

namespace console {

namespace {

void appendEscape(std::string* out, const char* prefix, unsigned value) {
  static constexpr char HEX[] = "0123456789abcdef";
  *out += prefix;
  out->push_back(HEX[(value >> 4) & 0xF]);
  out->push_back(HEX[value & 0xF]);
}

bool isControl(long c) { return c < 0x20 || c == 0x7F; }

// The shortest length that encodes c: a longer one is an overlong form, which a lax
// decoder would take for the control it hides ("\xc0\x9b" for ESC).
size_t shortestLength(long c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Walks utf8 calling byte(b) for a byte to escape, control(c) for a control character and
// keep(from, length) for a run of bytes kept as they are; stops early when one returns false.
template <typename Byte, typename Control, typename Keep>
void scan(std::string_view utf8, Byte byte, Control control, Keep keep) {
  size_t kept = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const long c = decodeUtf8(utf8, i);
    const bool wellFormed = c >= 0 && i - start == shortestLength(c) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
    if (wellFormed && !isControl(c) && !(c >= 0x80 && c <= 0x9F)) continue;
    if (!keep(kept, start - kept)) return;
    if (wellFormed) {
      if (!control(c)) return;
    } else {
      i = start + 1;  // the next byte may begin a character of its own
      if (!byte(static_cast<unsigned char>(utf8[start]))) return;
    }
    kept = i;
  }
  keep(kept, utf8.size() - kept);
}

}  // namespace

std::string visibleText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  scan(
      utf8,
      [&](unsigned char b) { return appendEscape(&out, "\\x", b), true; },
      [&](long c) { return appendEscape(&out, c < 0x80 ? "\\x" : "\\u00", static_cast<unsigned>(c)), true; },
      [&](size_t from, size_t length) { return out.append(utf8.substr(from, length)), true; });
  return out;
}

bool hasControls(std::string_view utf8) {
  bool found = false;
  scan(
      utf8, [&](unsigned char) { return found = true, false; }, [&](long) { return found = true, false; },
      [](size_t, size_t) { return true; });
  return found;
}

std::string visibleCp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    if (isControl(b))
      appendEscape(&out, "\\x", b);
    else
      out.push_back(static_cast<char>(b));
  }
  return out;
}

}  // namespace console
