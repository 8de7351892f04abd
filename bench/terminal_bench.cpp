// rinktool-termbench --editor PATH --minimal PATH --league DIR [--runs N] [--figures]
//                    [--dump DIR]
// What the editor costs a terminal: the bytes it writes for its first frame and for single
// keys, and its start-to-quit time and peak memory beside those of a minimal curses
// program, each run under a pseudo-terminal of 80 x 25 cells with TERM=xterm-256color.
// --figures prints the figures for the engine bench to merge into its table; --dump writes
// the bytes of each key to DIR/N.out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "pty_session.h"
#include "report.h"

namespace {

// What xterm sends for these keys once the program has put the keypad in application mode.
constexpr char DOWN[] = "\033OB";
constexpr char PGDN[] = "\033[6~";
constexpr char ESC[] = "\033";

struct Options {
  std::string editor, minimal, league;
  int runs = 15;
  bool figures = false;
  std::string dump;  // a folder for the bytes of each step, to look at
};

int usage(const char* problem) {
  std::fprintf(stderr, "rinktool-termbench: %s\n", problem);
  std::fprintf(stderr,
               "usage: rinktool-termbench --editor PATH --minimal PATH --league DIR [--runs N] "
               "[--figures] [--dump DIR]\n");
  return 2;
}

void checkEnded(const bench::PtySession& s, const char* who) {
  const int status = s.exitStatus();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string(who) + " did not end normally (status " +
                             std::to_string(status) + ")");
}

// One key of a session, the figure its bytes make and the most it may write.
struct Step {
  const char* figure;  // null: the bytes are not shown
  const char* keys;    // null: the start (nothing sent, its first frame awaited)
  double cap;          // 0: no cap
};

// One session of the editor: the bytes of each step; the last step must quit.
void keyBytes(const Options& o, const std::vector<Step>& steps, std::vector<bench::Figure>* out) {
  bench::PtySession s({o.editor, {}, o.league});
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const bool last = i + 1 == steps.size();
    if (step.keys) s.send(step.keys);
    if (last)
      s.waitExit();
    else
      s.waitIdle();
    const size_t bytes = s.takeBytes();
    if (!o.dump.empty()) {
      static int dumped = 0;
      const std::string name = o.dump + "/" + std::to_string(dumped++) + ".out";
      const std::string& all = s.transcript();
      if (FILE* f = std::fopen(name.c_str(), "wb")) {
        std::fwrite(all.data() + all.size() - bytes, 1, bytes, f);
        std::fclose(f);
      }
    }
    if (step.figure)
      out->push_back({step.figure, static_cast<double>(bytes), step.cap, "bytes",
                      step.cap > 0 ? "target" : "", step.cap > 0 ? 1.0 : 0});
  }
  checkEnded(s, "the editor");
}

struct StartStop {
  double firstFrame = 0;  // seconds from start until it waits for a key, its screen drawn
  double startToQuit = 0;  // seconds from start to its end, less the bench's pause before Esc
  long peakKiB = 0;
  size_t bytes = 0;
};

// Start, first frame, Esc: the run of a user who looks and leaves.
StartStop startStop(const std::string& program, const std::string& folder, const char* who) {
  bench::PtySession s({program, {}, folder});
  StartStop r;
  r.firstFrame = s.waitIdle();
  const double sent = s.send(ESC);
  const double ended = s.waitExit();
  r.startToQuit = ended - (sent - r.firstFrame);
  r.peakKiB = s.peakResidentKiB();
  r.bytes = s.takeBytes();
  checkEnded(s, who);
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The runs alternate between the two programs, so that a slow moment of the machine
// weighs on both alike.
void compareStartStop(const Options& o, std::vector<bench::Figure>* out) {
  std::vector<double> oursFrame, oursQuit, minFrame, minQuit, oursKiB, minKiB, oursBytes, minBytes;
  startStop(o.editor, o.league, "the editor");  // warms the caches for both
  startStop(o.minimal, o.league, "the minimal curses program");
  for (int i = 0; i < o.runs; ++i) {
    const StartStop ours = startStop(o.editor, o.league, "the editor");
    const StartStop least = startStop(o.minimal, o.league, "the minimal curses program");
    oursFrame.push_back(ours.firstFrame * 1e3);
    oursQuit.push_back(ours.startToQuit * 1e3);
    oursKiB.push_back(static_cast<double>(ours.peakKiB));
    oursBytes.push_back(static_cast<double>(ours.bytes));
    minFrame.push_back(least.firstFrame * 1e3);
    minQuit.push_back(least.startToQuit * 1e3);
    minKiB.push_back(static_cast<double>(least.peakKiB));
    minBytes.push_back(static_cast<double>(least.bytes));
  }
  const std::string minimal = "minimal curses program";
  out->push_back({"terminal: start to quit (Esc)", median(oursQuit), median(minQuit), "ms",
                  minimal, 1.3});
  out->push_back({"terminal: start to first frame", median(oursFrame), median(minFrame), "ms",
                  minimal, 0});
  out->push_back({"terminal: peak memory (ru_maxrss)", median(oursKiB), median(minKiB), "KiB",
                  minimal, 1.3});
  out->push_back({"terminal: bytes, start+frame+Esc", median(oursBytes), median(minBytes), "bytes",
                  minimal, 0});
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* into) {
      if (i + 1 == argc) return false;
      *into = argv[++i];
      return true;
    };
    std::string runs;
    if (arg == "--editor") {
      if (!value(&o.editor)) return usage("--editor needs a path");
    } else if (arg == "--minimal") {
      if (!value(&o.minimal)) return usage("--minimal needs a path");
    } else if (arg == "--league") {
      if (!value(&o.league)) return usage("--league needs a folder");
    } else if (arg == "--runs") {
      if (!value(&runs) || (o.runs = std::atoi(runs.c_str())) < 1) return usage("--runs needs a count");
    } else if (arg == "--dump") {
      if (!value(&o.dump)) return usage("--dump needs a folder");
    } else if (arg == "--figures") {
      o.figures = true;
    } else {
      return usage(("unknown argument " + arg).c_str());
    }
  }
  if (o.editor.empty() || o.minimal.empty() || o.league.empty()) return usage("missing argument");

  std::vector<bench::Figure> figures;
  try {
    // The keys a user presses most, on the first team's players as the editor starts.
    keyBytes(o,
             {{"terminal: bytes, start to first frame", nullptr, 0},
              {"terminal: bytes for one Down", DOWN, 400},
              {"terminal: bytes for PgDn", PGDN, 5000},
              {"terminal: bytes for P (goalies)", "P", 5000},
              {"terminal: bytes for Esc (quit)", ESC, 0}},
             &figures);
    // Where every row of the page changes: the players of all teams, their next page, the
    // goalies of all teams.
    keyBytes(o,
             {{nullptr, nullptr, 0},
              {"terminal: bytes for * (all teams)", "*", 5000},
              {"terminal: bytes for PgDn, all teams", PGDN, 5000},
              {"terminal: bytes for P, all teams", "P", 5000},
              {nullptr, ESC, 0}},
             &figures);
    compareStartStop(o, &figures);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rinktool-termbench: %s\n", e.what());
    return 1;
  }

  if (o.figures) {
    for (const bench::Figure& f : figures) std::printf("%s\n", bench::serialise(f).c_str());
    return 0;
  }
  return bench::printTable(figures) == 0 ? 0 : 3;
}
