// The printer's name, the same on every system; printer_posix.cpp and printer_win32.cpp
// print.
#include "browser/printer.h"

#include <cctype>

bool ISPRINTERNAME(const std::string& name) {
  if (name.size() != 3) return false;
  return std::toupper(static_cast<unsigned char>(name[0])) == 'P' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'R' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'N';
}
