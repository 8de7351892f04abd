// A libFuzzer target for the import's readers: one input is a file given to the import's dry
// run against a small league in a folder. The CSV and JSON readers parse it, the importer
// compares it with the league and makes its changes in the tables, as the dry run does.
// Checked: no crash or sanitizer report; every row has one cell per column; nothing in the
// league's folder changes (a dry run writes nothing); and when the report lists no change
// and no error, the tables hold what start-up loaded.
//
// Input layout: one option byte (bits 0-1: 0 guess, 1 CSV, 2 JSON, 3 guess; bit 2: the
// play-offs; bit 3: --ignore-computed), then the file's bytes.
// With RINKTOOL_IMPORT_SEEDS=DIR set, the first run writes seeds into DIR: the league's
// every list, season and Changes setting, as the export writes them in CSV and JSON.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "db/game_files.h"
#include "db/player_layout.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "export/writers.h"
#include "import/apply.h"
#include "import/table_file.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"

namespace fs = std::filesystem;

namespace {

// The league: two teams, skaters and goalies with statistics of both blocks, a snapshot,
// names with letters of the upper half and one with control bytes (as another account
// could plant), so that every comparison the importer makes has something to meet.
fixture::League makeLeague() {
  fixture::League l;
  l.team(0, "ALP", "Alpha", "Alp").team(1, "BET", "Beta \x1b]0;t\x07", "Bet");
  const char* const first[] = {"Wayne", "J\x94rg", "Teemu", "Ann\x1b[2J", "Mario", "Pekka"};
  for (int i = 0; i < 6; ++i) {
    const uint16_t k = l.player(i % 2, 10 + i, "CDLRDC"[i], first[i], "Skater");
    l.stat(k, GOALS, static_cast<int16_t>(i * 3)).stat(k, ASSISTS, static_cast<int16_t>(i));
    l.stat(k, GOALS + SKATERPLAYOFFS, static_cast<int16_t>(i)).att(k, SPEED, static_cast<uint8_t>(20 + i));
  }
  for (int i = 0; i < 2; ++i) {
    const uint16_t g = l.player(i, 30 + i, 'G', "Patrick", i ? "Keeper" : "Goal Ie");
    l.stat(g, GAMESPLAYED, 5).stat(g, GOALSALLOWED, 11).stat(g, SHOTSAGAINST, 140);
  }
  l.teamByte(0, TEAMWINS, 3).teamByte(1, TEAMTIES, 1);
  l.snapshot();
  l.stat(0, GOALS, 9);
  return l;
}

struct Setup {
  fs::path folder;
  std::map<std::string, std::string> files;  // the folder as written
  std::vector<std::vector<uint8_t>> tables;  // the tables as start-up left them
};

std::map<std::string, std::string> folderFiles(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

std::vector<std::vector<uint8_t>> tableBytes() {
  std::vector<std::vector<uint8_t>> out;
  for (const GAMEFILE& f : GAMEFILES) {
    const uint8_t* t = *f.TABLE;
    out.push_back(t ? std::vector<uint8_t>(t, t + TABLELENGTH(t)) : std::vector<uint8_t>{});
  }
  return out;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "import fuzzer: %s\n", what);
  std::abort();
}

void startUp() {
  std::string error;
  check(STARTUP(&error) == 0, "the league does not start up");
  PREPARELISTS();
}

void writeSeeds(const fs::path& dir) {
  fs::create_directories(dir);
  int n = 0;
  for (int16_t kind : {KINDPLAYERS, KINDGOALIES, KINDTEAMS})
    for (int flags = 0; flags < 4; ++flags) {
      const bool playoffs = flags & 1, changes = flags & 2;
      startUp();
      SORTCNT = kind;
      COLUMNCNT = 0;
      SORTTYPE = SORTTABLE[kind].SAVEDSORTTYPE;
      FLAG = FLAGALL | (playoffs ? FLAGPLAYOFFS : 0) | (changes ? FLAGCHANGES : 0);
      SELECTCOLUMNTABLES();
      MAKEPLAYERLIST(0);
      for (int json = 0; json < 2; ++json) {
        std::string bytes(1, static_cast<char>((json ? 2 : 1) | (playoffs ? 4 : 0)));
        if (json)
          rinkexport::writeJson(kind, &bytes);
        else
          rinkexport::writeCsv(kind, &bytes);
        std::ofstream(dir / ("seed-" + std::to_string(n++)), std::ios::binary) << bytes;
      }
    }
}

Setup& setup() {
  static Setup* s = [] {
    auto* made = new Setup;
    made->folder = fs::temp_directory_path() / ("rinktool-import-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(made->folder);
    makeLeague().writeTo(made->folder);
    fs::current_path(made->folder);
    made->files = folderFiles(made->folder);
    startUp();
    made->tables = tableBytes();
    if (const char* seeds = std::getenv("RINKTOOL_IMPORT_SEEDS")) writeSeeds(seeds);
    std::atexit([] { std::error_code ignored; fs::remove_all(setup().folder, ignored); });
    return made;
  }();
  return *s;
}

}  // namespace

// The league's folder, and the seeds when asked for, before libFuzzer reads its corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup& s = setup();
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const rinkimport::FileFormat format = (options & 3) == 1   ? rinkimport::FileFormat::Csv
                                        : (options & 3) == 2 ? rinkimport::FileFormat::Json
                                                             : rinkimport::FileFormat::Guess;
  rinkimport::TableFile file;
  std::string error;
  if (!rinkimport::parseTableFile(bytes, "in.csv", format, &file, &error)) {
    // The message may quote the file's own bytes (a line break in a key); the program prints
    // it with its control bytes made visible, so only its presence is the reader's to keep.
    check(!error.empty(), "a refusal without its message");
    return 0;
  }
  // Every cell of every row can be read, within the text the reader kept.
  for (size_t r = 0; r < file.rows(); ++r) {
    check(!file.where(r).empty(), "a row without its place in the file");
    for (size_t c = 0; c < file.columns.size(); ++c)
      check(file.present(r, c) || file.cell(r, c).empty(), "a missing cell with text");
  }

  startUp();
  FLAG = options & 4 ? FLAGPLAYOFFS : 0;
  SELECTCOLUMNTABLES();
  const rinkimport::ImportReport report = rinkimport::importTable(file, "in.csv", (options & 8) != 0);
  if (report.errors.empty() && report.changes.empty())
    check(tableBytes() == s.tables, "the report lists no change, but the tables changed");
  check(folderFiles(s.folder) == s.files, "a dry run changed the league's folder");
  return 0;
}
