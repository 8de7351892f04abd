#pragma once
// The command line of rinktool-site: where the league is, where the site goes, which values.
#include <string>
#include <vector>

#include "console/options.h"

namespace rinksite {

struct Options {
  std::string dir;     // folder of the game files; empty: the current folder
  std::string output;  // the site's folder (required)
  bool playoffs = false;
  bool changes = false;
  std::string title;   // the site's heading; empty: a default
  std::string where;   // the list filter (stats/filter.h); empty: every row
  int qualify = -1;    // the leaders' least games played; -1: the default rule (index_page.h)
};

// Exit statuses, as the export's: 0 done, 1 a file could not be read or written,
// EXITUSAGE (2) a bad option or an output the league's files would be written through.
constexpr int EXITOK = 0;
constexpr int EXITFILES = 1;

// Parses the arguments (without the program name) into *options. Returns -1 to go on, or
// the exit status once --help or --version is answered (0) or a usage error printed (2).
int parseOptions(const std::vector<std::string>& args, Options* options);

}  // namespace rinksite
