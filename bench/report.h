#pragma once
// The bench's table: each figure beside its limit, their ratio and the target for it.
#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  double value = 0;
  double limit = 0;    // what the figure is held against
  std::string unit;    // of value and limit
  std::string limitName;  // what the limit is
  double target = 0;   // the highest acceptable value / limit; 0: shown for information
};

// One figure per line, tab-separated, for another bench program to read back.
std::string serialise(const Figure& figure);
bool parse(const std::string& line, Figure* figure);

// Prints the table; returns the number of figures that miss their target.
int printTable(const std::vector<Figure>& figures);

}  // namespace bench
