#pragma once
// The text fields of the records: NUL-padded, and a field filled to its width holds no NUL,
// so a text is read up to its first NUL and never past the given number of bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// The field's text: at most `maximum` bytes (its width, or fewer).
inline std::string FIELDSTRING(const uint8_t* field, size_t maximum) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, maximum));
}

// The field's text copied into out, which holds maximum + 1 bytes, and terminated there.
inline void FIELDTEXT(char* out, const uint8_t* field, size_t maximum) {
  const size_t n = strnlen(reinterpret_cast<const char*>(field), maximum);
  std::memcpy(out, field, n);
  out[n] = '\0';
}
