// rinktool-sample DIR [--seed N] [--teams 26|24] [--largest]
// Writes an invented league of the game's eight files into DIR, the same for every seed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "db/standard_streams.h"
#include "db/tables.h"
#include "sample/league.h"

namespace {

const char HELPTEXT[] =
    "Usage: rinktool-sample DIR [--seed N] [--teams 26|24] [--largest]\n"
    "Writes an invented league into DIR (created when missing): the game's key.db, att.db,\n"
    "season.db, schedule.db, teams.db, carteams.db and the snapshots season.old and\n"
    "teams.old, with a season partly played. The same seed gives the same league.\n"
    "\n"
    "  --seed N       the seed of the invented league (default 1)\n"
    "  --teams 26|24  26 teams (a season from 1993) or 24 (from 1992); default 26\n"
    "  --largest      the biggest league the file formats allow: 30 teams with full\n"
    "                 rosters, and players on no roster besides\n"
    "  --help         show this help and exit\n"
    "\n"
    "Exit status: 0 when the league is written, 1 when a file cannot be written, 2 for a\n"
    "bad command line.\n";

int usage(const char* problem) {
  std::fprintf(stderr, "rinktool-sample: %s\n", problem);
  std::fprintf(stderr, "usage: rinktool-sample DIR [--seed N] [--teams 26|24] [--largest]\n");
  return 2;
}

bool parseSeed(const char* text, uint64_t* seed) {
  if (!*text || *text == '-') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno || *end) return false;
  *seed = value;
  return true;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (bytes.size() > MAXFILELENGTH) return false;
  FILE* out = std::fopen(path.string().c_str(), "wb");
  if (!out) return false;
  const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, out) == 1;
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  sample::Options options;
  const char* folder = nullptr;
  bool teamsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(HELPTEXT, stdout);
      return 0;
    }
    if (arg == "--seed" || arg == "--teams") {
      if (i + 1 == argc) return usage(("missing value after " + arg).c_str());
      const char* value = argv[++i];
      if (arg == "--seed") {
        if (!parseSeed(value, &options.seed)) return usage("the seed must be a number");
      } else if (std::strcmp(value, "26") == 0 || std::strcmp(value, "24") == 0) {
        options.teamRecords = std::atoi(value) + 2;
        teamsGiven = true;
      } else {
        return usage("--teams takes 26 or 24");
      }
    } else if (arg == "--largest") {
      options.largest = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage(("unknown option " + arg).c_str());
    } else if (folder) {
      return usage("only one folder");
    } else {
      folder = argv[i];
    }
  }
  if (!folder) return usage("no folder given");
  if (options.largest && teamsGiven) return usage("--largest has its own number of teams");
  if (options.largest) options.teamRecords = 32;

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "rinktool-sample: cannot create '%s': %s\n", folder, error.message().c_str());
    return 1;
  }
  const sample::Files files = sample::generateLeague(options);
  for (int id = 0; id < GAMEFILECOUNT; ++id) {
    const std::filesystem::path path = std::filesystem::path(folder) / GAMEFILES[id].NAME;
    if (!writeFile(path, sample::bytesOf(files, static_cast<GAMEFILEID>(id)))) {
      std::fprintf(stderr, "rinktool-sample: cannot write '%s'\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
