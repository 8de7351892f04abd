#pragma once
// Windows takes file names in UTF-16; the program keeps them in UTF-8. Used only by the
// Windows side of the OS file services (the *_win32.cpp files).
#include <string>

std::wstring WIDENAME(const std::string& name);
std::string NARROWNAME(const wchar_t* name);
