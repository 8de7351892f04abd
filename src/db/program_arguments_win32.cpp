#include "db/program_arguments.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include "db/wide_names.h"

std::vector<std::string> PROGRAMARGUMENTS(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // The C runtime's own split is the fallback: right for ASCII, which every option is.
  if (!wide || count != argc) {
    if (wide) LocalFree(wide);
    return std::vector<std::string>(argv + (argc > 0), argv + argc);
  }
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(NARROWNAME(wide[i]));
  LocalFree(wide);
  return args;
}

std::filesystem::path UTF8PATH(const std::string& name) { return std::filesystem::path(WIDENAME(name)); }
