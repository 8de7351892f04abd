#pragma once
// What the generator knows about its league while it builds the files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sample/league.h"
#include "sample/random.h"

namespace sample {

struct Player {
  uint16_t key = 0;     // offset of the key record
  uint16_t season = 0;  // offset of the statistics record
  char position = 'C';
  int team = 0;
  int slot = -1;        // roster slot, -1 when on no roster
  double quality = 0;   // 0 .. 1
  bool dressed = false;
};

struct Team {
  std::vector<int> roster;  // player indexes by roster slot
  double strength = 0;
};

struct Model {
  explicit Model(const Options& o) : options(o), random(o.seed * 0x2545F4914F6CDD1DULL + 7) {}
  Options options;
  Random random;
  Files files;
  std::vector<Player> players;
  std::vector<Team> teams;  // the listed teams
  int listedTeams() const { return options.teamRecords - 2; }
  bool isGoalie(int p) const { return players[p].position == 'G'; }
};

// Little-endian words in the file images.
inline uint16_t get16(const std::vector<uint8_t>& v, size_t at) {
  return static_cast<uint16_t>(v[at] | (v[at + 1] << 8));
}
inline void put16(std::vector<uint8_t>& v, size_t at, int value) {
  v[at] = static_cast<uint8_t>(value & 0xFF);
  v[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
inline void add16(std::vector<uint8_t>& v, size_t at, int delta) {
  put16(v, at, static_cast<int16_t>(get16(v, at)) + delta);
}

// Builds the teams, rosters, ratings and lines (roster.cpp).
void buildTeamsAndPlayers(Model& model);
// Builds the schedule and plays its first half, the play-offs and the snapshot (season.cpp).
void playSeason(Model& model);
// Stores points, goals-against averages and save percentages in a statistics image.
void storeDerivedValues(const Model& model, std::vector<uint8_t>& season);

}  // namespace sample
