#include "console/formatted.h"

#include <cstdio>

std::string FORMATTED(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFORMATTED(format, args);
  va_end(args);
  return text;
}

std::string VFORMATTED(const char* format, va_list args) {
  // Most messages fit the first try; a longer one is formatted again at its length.
  char small[256];
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0 || static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    return n < 0 ? std::string() : std::string(small, static_cast<size_t>(n));
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  big.resize(static_cast<size_t>(n));
  return big;
}
