// rinktool-diff: what differs between two copies of a league, value by value.
#include "db/program_arguments.h"
#include "diff/diff.h"

int main(int argc, char** argv) {
  return rinkdiff::runDiff(PROGRAMARGUMENTS(argc, argv));
}
