#pragma once
// The command line of rinktool-export: which list, with which settings, in which format.
#include <cstdint>
#include <string>
#include <vector>

#include "console/options.h"
#include "export/writers.h"

namespace rinkexport {

enum class Format { Text, Csv, Json };

struct Options {
  std::string dir;             // folder of the game files; empty: the current folder
  int16_t kind = 0;            // SORTCNT: 0 players, 1 goalies, 2 teams
  int16_t page = 0;            // COLUMNCNT (0-based; --page counts from 1)
  bool playoffs = false;
  bool changes = false;
  bool all = false;
  std::string team;            // a team code; empty: the first team in name order
  std::string sort;            // a column text or header; empty: the kind's start column
  bool descending = false;
  Format format = Format::Text;
  std::string output;          // empty or "-": standard output
  bool columns = false;        // list the columns of the kind instead of the list
  std::string where;           // the list filter (stats/filter.h); empty: every row
  CsvStyle csv;                // --delimiter, --decimal-comma, --bom (CSV only)
};

// Exit statuses.
constexpr int EXITOK = 0;
constexpr int EXITFILES = 1;
// EXITUSAGE (2): a bad option or value, as for every program (console/options.h).

// Parses the arguments (without the program name) into *options. Returns -1 to go on, or
// the exit status once --help or --version is answered (0) or a usage error printed (2).
int parseOptions(const std::vector<std::string>& args, Options* options);

// The kind named by its list name ("players", "goalies", "teams"), or -1.
int16_t kindByName(const std::string& name);
const char* kindName(int16_t kind);

}  // namespace rinkexport
