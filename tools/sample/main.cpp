// rinktool-sample DIR [--seed N] [--teams 26|24] [--largest]
// Writes an invented league of the game's eight files into DIR, the same for every seed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "console/options.h"
#include "console/visible_text.h"
#include "db/os_files.h"
#include "db/program_arguments.h"
#include "db/standard_streams.h"
#include "db/tables.h"
#include "sample/league.h"

namespace {

// Writes *seed only on success. strtoull takes a minus sign and wraps the value round, turning -1
// into 18446744073709551615, so a leading minus is refused before the call.
bool parseSeed(const char* text, uint64_t* seed) {
  if (!*text || *text == '-') return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise be read as a bad seed.
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // Trailing text fails here, as in 12x. Text with no digits fails too, since end then stays at
  // its start.
  if (errno || *end) return false;
  *seed = value;
  return true;
}

// A new file of the current folder: never one that is there already, nor through a link.
bool writeNewFile(const char* name, const std::vector<uint8_t>& bytes) {
  return bytes.size() <= MAXFILELENGTH && WRITENEWFILE(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  sample::Options options;
  std::string folder;
  bool teamsGiven = false;
  const PROGRAMTEXT program{
      "rinktool-sample",
      "rinktool-sample DIR [--seed N] [--teams 26|24] [--largest]",
      "Writes an invented league into DIR (created when missing): the game's key.db, att.db,\n"
      "season.db, schedule.db, teams.db, carteams.db and the snapshots season.old and\n"
      "teams.old, with a season partly played. The same seed gives the same league. A DIR\n"
      "that holds any of these files already is left as it is.\n",
      "",
      {{0, "the league is written"}, {1, "DIR holds a game file already, or a file or the folder cannot be written"}, {2, "a bad command line"}},
      [&](const std::string& dir) -> std::string {
        // The handlers return the message to complain with, or an empty string to accept. A folder
        // already set means a second one was given.
        if (!folder.empty()) return "only one folder";
        if (dir.empty()) return "no folder named ''";
        folder = dir;
        return "";
      }};
  const std::vector<OPTIONROW> rows = {
      {"--seed", 0, "N", "the seed of the invented league (default 1)",
       [&](const std::string& v) -> std::string { return parseSeed(v.c_str(), &options.seed) ? "" : "the seed must be a number"; }},
      {"--teams", 0, "26|24", "26 teams (a season from 1993) or 24 (from 1992); default 26",
       [&](const std::string& v) -> std::string {
         if (v != "26" && v != "24") return "--teams takes 26 or 24";
         // The two trailing unlisted records are counted in, so 26 becomes 28. The roster code
         // picks its line-up size by that 28.
         options.teamRecords = std::atoi(v.c_str()) + 2;
         teamsGiven = true;
         return "";
       }},
      {"--largest", 0, nullptr,
       "the biggest league the file formats allow: 30 teams with full\n"
       "rosters, and players on no roster besides",
       [&](const std::string&) -> std::string { options.largest = true; return ""; }},
  };
  const int status = PARSEOPTIONS(program, rows, PROGRAMARGUMENTS(argc, argv));
  // Zero or more is an exit status, already decided; only a negative value goes on to make a
  // league.
  if (status >= 0) return status;
  if (folder.empty()) return USAGEERROR("no folder given");
  if (options.largest && teamsGiven) return USAGEERROR("--largest has its own number of teams");
  // 30 listed teams, as many as names.cpp has names for, plus the two trailing records.
  if (options.largest) options.teamRecords = 32;

  std::error_code error;
  std::filesystem::create_directories(UTF8PATH(folder), error);
  if (error) {
    ERRORLINE("cannot create '" + console::visibleText(folder) + "': " + error.message());
    return 1;
  }
  // The files are written in the folder itself, and only where none of them is: a league
  // there (a mistyped folder) is never written over, nor a link planted in its place.
  HeldFolder start;
  if (!start.ok() || !CHANGEFOLDER(folder)) {
    ERRORLINE("cannot open '" + console::visibleText(folder) + "': " + std::strerror(errno));
    return 1;
  }
  // Every name is checked before any file is written, so a refusal adds no game file to the
  // folder. Whatever the entry's kind, anything but MISSING counts as taken.
  for (int id = 0; id < GAMEFILECOUNT; ++id)
    if (ENTRYKINDOF(GAMEFILES[id].NAME) != ENTRYKIND::MISSING) {
      ERRORLINE("'" + console::visibleText(folder) + "' holds " + GAMEFILES[id].NAME +
                " already: a sample league goes into a new or empty folder; nothing written");
      return 1;
    }
  const sample::Files files = sample::generateLeague(options);
  // The names are relative, so this depends on the change of folder above. A failed write ends the
  // run, and the files written before it stay.
  for (int id = 0; id < GAMEFILECOUNT; ++id) {
    if (!writeNewFile(GAMEFILES[id].NAME, sample::bytesOf(files, static_cast<GAMEFILEID>(id)))) {
      ERRORLINE("cannot write '" + console::visibleText(folder + "/" + GAMEFILES[id].NAME) + "': " +
                std::strerror(errno));
      return 1;
    }
  }
  return 0;
}
