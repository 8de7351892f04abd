// rinktool-diff: what differs between two copies of a league, value by value.
#include "diff/diff.h"

int main(int argc, char** argv) {
  return rinkdiff::runDiff(std::vector<std::string>(argv + 1, argv + argc));
}
