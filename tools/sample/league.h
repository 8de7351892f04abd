#pragma once
// The sample league: every game file of a plausible invented league, made from a seed.
#include <cstdint>
#include <vector>

#include "db/game_files.h"

namespace sample {

struct Options {
  uint64_t seed = 1;
  int teamRecords = 28;  // records of teams.db: the listed teams plus 2
  bool largest = false;  // the biggest league the file formats allow
};

struct Files {
  std::vector<uint8_t> key, att, season, schedule, teams, carteams, seasonOld, teamsOld;
};

Files generateLeague(const Options& options);

// The bytes of one game file.
const std::vector<uint8_t>& bytesOf(const Files& files, GAMEFILEID file);

}  // namespace sample
