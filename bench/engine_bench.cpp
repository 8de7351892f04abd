// rinktool-bench [--runs N] [--iterations N] [benchmark flags]
// The engine's work for the largest league the sample generator makes, each beside the
// least that the same work can cost, then the terminal bench (on the default sample
// league); one table of every figure, its limit and their ratio at the end.
//   start-up:  files to the first full frame  |  a memory copy of the eight files
//   rebuild:   all teams, Changes, by a computed column  |  stable_sort by precomputed keys
//   FIXI:      the consistency pass alone
//   redraw:    SHOWFULLLIST into the screen model  |  the same row texts written plainly
//   journal:   an edit's flush on this disk and on tmpfs  |  the edit unjournaled; the
//              bytes of each kind of edit; the restore of 10 000 edits
// --runs: repetitions of each benchmark (the table shows their median); --iterations: a
// fixed count per repetition, for instruction counts, e.g.
//   valgrind --tool=callgrind --toggle-collect='MAKEPLAYERLIST*'
//       rinktool-bench --benchmark_filter='^Rebuild/' --runs 1 --iterations 100
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/list_view.h"
#include "console/console.h"
#include "console/screen.h"
#include "db/bytes.h"
#include "db/consistency.h"
#include "db/player_layout.h"
#include "db/startup.h"
#include "db/tables.h"
#include "journal_bench.h"
#include "report.h"
#include "stats/columns.h"
#include "stats/derived.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* GAMEFILES[] = {"key.db",      "att.db",   "season.db",  "schedule.db",
                                     "teams.db",    "carteams.db", "season.old", "teams.old"};

// Runs a program; its standard output is returned when wanted. Throws when it fails.
std::string run(const std::vector<std::string>& command, bool capture) {
  std::vector<char*> argv;
  std::vector<std::string> args = command;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture) {
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
  }
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  std::string text;
  if (capture) {
    close(out[1]);
    char buffer[4096];
    ssize_t n;
    while (!failed && (n = read(out[0], buffer, sizeof buffer)) != 0) {
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
  }
  int status = 0;
  if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("'" + command[0] + "' failed");
  return text;
}

// Start-up as the program does it, to the first full frame in the screen model.
void startUp() {
  RESETLISTSTATE();
  CLEARSCREEN(0);
  std::string error;
  if (STARTUP(&error) != 0) throw std::runtime_error("start-up failed: " + error);
  CURSOROFF();
  PREPARELISTS();
  // What the main loop sets before its first frame.
  SCREENLINES = 21;
  SCREENYORIGIN = 3;
  MAKEPLAYERLIST(0);
  SHOWFULLLIST();
}

// Start-up, then the list of every team's players in Changes mode sorted by shooting
// percentage: the costliest list to build and to draw.
void costliestList() {
  startUp();
  SORTCNT = 0;
  COLUMNCNT = 0;
  SORTTYPE = PLAYERCOLSHOOTINGPERCENTAGE;
  FLAG |= FLAGALL | FLAGCHANGES;
  MAKEPLAYERLIST(0);
  if (!(FLAG & FLAGCHANGES)) throw std::runtime_error("Changes mode did not stay on");
  SHOWFULLLIST();
}

void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) startUp();
}

// The limit of start-up: the bytes of the eight files copied once in memory.
void BM_StartUpLimit(benchmark::State& state) {
  std::vector<std::vector<char>> files, copies;
  for (const char* name : GAMEFILES) {
    std::ifstream in(name, std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    copies.emplace_back(files.back().size());
  }
  for (auto _ : state) {
    for (size_t i = 0; i < files.size(); ++i)
      std::memcpy(copies[i].data(), files[i].data(), files[i].size());
    benchmark::ClobberMemory();
  }
}

void BM_Rebuild(benchmark::State& state) {
  costliestList();
  for (auto _ : state) {
    MAKEPLAYERLIST(0);
    benchmark::ClobberMemory();
  }
  state.counters["entries"] = PLAYERLISTLINES;
}

// The same rebuild under a filter; the entries it keeps are counted.
void rebuildFiltered(benchmark::State& state, const char* filter) {
  costliestList();
  std::string error;
  if (!SETLISTFILTER(filter, &error)) throw std::runtime_error("the bench's filter is refused: " + error);
  for (auto _ : state) {
    MAKEPLAYERLIST(0);
    benchmark::ClobberMemory();
  }
  state.counters["entries"] = PLAYERLISTLINES;
  SETLISTFILTER("", &error);
}

// The worst case: three conditions that nearly every entry passes, so that each is read on
// every row and the sort keeps its whole work: a season word, a rating and a text searched.
void BM_RebuildFiltered(benchmark::State& state) { rebuildFiltered(state, "GP>=0 and SPD>=25 and not name~zzzz"); }

// A commissioner's question: few entries pass, most rows stop at the first condition.
void BM_RebuildSelective(benchmark::State& state) { rebuildFiltered(state, "P=D and GP>=20 and SPD<50"); }

struct Keyed {
  int16_t key;
  LISTENTRY entry;
};

// Kept out of line, so that an instruction count (callgrind --toggle-collect) finds it.
[[gnu::noinline]] void sortByKeys(const std::vector<Keyed>& unsorted, std::vector<Keyed>& work,
                                  bool ascending) {
  std::copy(unsorted.begin(), unsorted.end(), work.begin());
  std::stable_sort(work.begin(), work.end(), [ascending](const Keyed& a, const Keyed& b) {
    return ascending ? a.key < b.key : a.key > b.key;
  });
}

// The limit of the rebuild: the same entries, in the order the walk finds them, sorted
// stably by 16-bit keys computed beforehand.
void BM_RebuildLimit(benchmark::State& state) {
  costliestList();
  std::vector<Keyed> unsorted, work;
  for (int i = 0; i < PLAYERLISTLINES; ++i) {
    const LISTENTRY e = PLAYERITABLE[i];
    const uint16_t at = GETU16(KEYTABLE + e.RECORD, SEASONOFFSET);
    const int16_t now = RATIO(GETI16(SEASONTABLE + at, GOALS), GETI16(SEASONTABLE + at, SHOTS));
    const int16_t then = RATIO(GETI16(OLDSEASONTABLE + at, GOALS), GETI16(OLDSEASONTABLE + at, SHOTS));
    unsorted.push_back({static_cast<int16_t>(now - then), e});
  }
  // The keys are those the rebuild sorts by: along its list they run in its direction.
  const bool ascending = SORTMODE == 1;
  for (size_t i = 1; i < unsorted.size(); ++i)
    if (ascending ? unsorted[i].key < unsorted[i - 1].key : unsorted[i].key > unsorted[i - 1].key)
      throw std::runtime_error("the limit's keys do not follow the rebuilt list");
  std::sort(unsorted.begin(), unsorted.end(),
            [](const Keyed& a, const Keyed& b) { return a.entry.RECORD < b.entry.RECORD; });
  work.resize(unsorted.size());
  for (auto _ : state) {
    sortByKeys(unsorted, work, ascending);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
}

void BM_Fixi(benchmark::State& state) {
  startUp();
  for (auto _ : state) {
    FIXI();
    benchmark::ClobberMemory();
  }
}

void BM_Redraw(benchmark::State& state) {
  costliestList();
  for (auto _ : state) {
    SHOWFULLLIST();
    benchmark::ClobberMemory();
  }
}

[[gnu::noinline]] void writeRows(console::Screen& screen, const std::vector<std::string>& rows) {
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
    screen.setCursor(1, r);
    screen.write(rows[static_cast<size_t>(r - 1)]);
  }
}

// The limit of the redraw: the texts of the same 25 rows written into the cells as they
// are, with no formatting.
void BM_RedrawLimit(benchmark::State& state) {
  costliestList();
  console::Screen& screen = console::screen();
  std::vector<std::string> rows;
  for (int r = 1; r <= screen.rows(); ++r) rows.push_back(screen.rowText(r));
  for (auto _ : state) {
    writeRows(screen, rows);
    benchmark::ClobberMemory();
  }
}

// Keeps the median of each benchmark's repetitions besides showing the usual report.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medianMicroseconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
      const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      medianMicroseconds[r.run_name.function_name] = seconds * 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void registerAll(int repetitions, int iterations) {
  struct Entry {
    const char* name;
    void (*body)(benchmark::State&);
  };
  const Entry entries[] = {
      {"StartUp", BM_StartUp},  {"StartUpLimit", BM_StartUpLimit}, {"Rebuild", BM_Rebuild},
      {"RebuildFiltered", BM_RebuildFiltered}, {"RebuildSelective", BM_RebuildSelective},
      {"RebuildLimit", BM_RebuildLimit}, {"Fixi", BM_Fixi}, {"Redraw", BM_Redraw},
      {"RedrawLimit", BM_RedrawLimit},
  };
  for (const Entry& e : entries) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(e.name, e.body);
    b->Unit(benchmark::kMicrosecond)->Repetitions(repetitions)->ReportAggregatesOnly(true);
    if (iterations > 0) b->Iterations(iterations);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = 5, iterations = 0;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      repetitions = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc)
      iterations = std::max(1, std::atoi(argv[++i]));
    else
      rest.push_back(argv[i]);
  }
  // The program loads once, and each table image (with its guard) is larger than the
  // allocator's mmap threshold, so it comes fresh from the kernel, zero and untouched. A
  // threshold left free to grow would serve the bench's repeated loads from the heap, with
  // a memset of every guard that the program never pays: keep it where it starts.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // Each figure is held against its limit, so both should meet the same machine: the
  // repetitions of all benchmarks run interleaved, on the processor the bench started on.
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  rest.insert(rest.begin() + 1, interleave);
  cpu_set_t all, one;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&one);
  if (const int cpu = sched_getcpu(); cpu >= 0) {
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;

  std::vector<bench::Figure> figures;
  try {
    // Fresh leagues from the generator, beside the bench.
    const fs::path work = fs::path(RINKTOOL_BINARY).parent_path() / "bench-leagues";
    const fs::path largest = work / "largest", sample = work / "sample";
    fs::remove_all(work);
    run({RINKTOOL_SAMPLE, largest.string(), "--largest"}, false);
    run({RINKTOOL_SAMPLE, sample.string()}, false);

    fs::current_path(largest);
    registerAll(repetitions, iterations);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    RELEASETABLES();
    // The terminal bench's harness and the programs it starts get every processor again.
    sched_setaffinity(0, sizeof all, &all);

    auto& t = collector.medianMicroseconds;
    auto add = [&](const char* name, const char* figure, const char* limit, const char* limitName,
                   double target) {
      if (!t.count(figure)) return;  // filtered out
      figures.push_back({name, t[figure], limit && t.count(limit) ? t[limit] : 0, "us",
                         limitName, target});
    };
    add("start-up to first frame", "StartUp", "StartUpLimit", "memcpy of the eight files", 0);
    add("list rebuild (all, Changes, PCT)", "Rebuild", "RebuildLimit",
        "stable_sort by precomputed keys", 3);
    add("list rebuild, 3 conditions all pass", "RebuildFiltered", "Rebuild", "the same rebuild unfiltered",
        1.5);
    add("list rebuild, P=D and GP>=20 and SPD<50", "RebuildSelective", "Rebuild", "the same rebuild unfiltered",
        0);
    add("consistency pass FIXI", "Fixi", nullptr, "", 0);
    add("full redraw into the model", "Redraw", "RedrawLimit", "plain write of the row texts", 3);

    for (const bench::Figure& f : JOURNALFIGURES(largest)) figures.push_back(f);

    const std::string terminal =
        run({RINKTOOL_TERMBENCH, "--editor", RINKTOOL_BINARY, "--minimal", RINKTOOL_MINIMALCURSES,
             "--league", sample.string(), "--figures"},
            true);
    size_t from = 0;
    while (from < terminal.size()) {
      size_t end = terminal.find('\n', from);
      if (end == std::string::npos) end = terminal.size();
      bench::Figure f;
      if (bench::parse(terminal.substr(from, end - from), &f)) figures.push_back(f);
      from = end + 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rinktool-bench: %s\n", e.what());
    return 1;
  }
  std::printf("largest league (rinktool-sample --largest): engine figures, medians of %d runs\n"
              "default sample league, 80 x 25 xterm-256color pseudo-terminal: terminal figures\n",
              repetitions);
  const int missed = bench::printTable(figures);
  if (missed) std::printf("%d target(s) missed\n", missed);
  return missed ? 3 : 0;
}
