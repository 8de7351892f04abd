// UTF-8 names to UTF-16 and back, for the Win32 file calls.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "db/wide_names.h"

std::wstring WIDENAME(const std::string& name) {
  if (name.empty()) return {};
  // The first call only measures. With an explicit length no terminator is counted, so n is
  // exactly the size of the result.
  const int n = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), n);
  return wide;
}

std::string NARROWNAME(const wchar_t* name) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
  // The length -1 makes the count include the terminator: "abc" gives 4, an empty name 1 and a
  // failure 0.
  if (n <= 1) return {};
  std::string text(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), n, nullptr, nullptr);
  return text;
}
