// rinktool-termbench --editor PATH --minimal PATH --league DIR [--runs N] [--figures]
// What the editor costs a terminal: the bytes it writes for its first frame and for single
// keys, and its start-to-quit time and peak memory beside those of a minimal curses
// program, each run under a pseudo-terminal of 80 x 25 cells with TERM=xterm-256color.
// --figures prints the figures for the engine bench to merge into its table.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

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
};

int usage(const char* problem) {
  std::fprintf(stderr, "rinktool-termbench: %s\n", problem);
  std::fprintf(stderr,
               "usage: rinktool-termbench --editor PATH --minimal PATH --league DIR [--runs N] "
               "[--figures]\n");
  return 2;
}

void checkEnded(const bench::PtySession& s, const char* who) {
  const int status = s.exitStatus();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string(who) + " did not end normally (status " +
                             std::to_string(status) + ")");
}

struct KeyBytes {
  size_t start = 0, down = 0, pageDown = 0, nextList = 0, quit = 0;
};

// One session of the editor: the bytes of its first frame and of each key.
KeyBytes editorKeyBytes(const Options& o) {
  bench::PtySession s({o.editor, {}, o.league});
  KeyBytes b;
  s.waitIdle();
  b.start = s.takeBytes();
  s.send(DOWN);
  s.waitIdle();
  b.down = s.takeBytes();
  s.send(PGDN);
  s.waitIdle();
  b.pageDown = s.takeBytes();
  s.send("P");
  s.waitIdle();
  b.nextList = s.takeBytes();
  s.send(ESC);
  s.waitExit();
  b.quit = s.takeBytes();
  checkEnded(s, "the editor");
  return b;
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
    } else if (arg == "--figures") {
      o.figures = true;
    } else {
      return usage(("unknown argument " + arg).c_str());
    }
  }
  if (o.editor.empty() || o.minimal.empty() || o.league.empty()) return usage("missing argument");

  std::vector<bench::Figure> figures;
  try {
    const KeyBytes b = editorKeyBytes(o);
    const std::string cap = "target";
    figures.push_back({"terminal: bytes for one Down", static_cast<double>(b.down), 400, "bytes",
                       cap, 1.0});
    figures.push_back({"terminal: bytes for PgDn (redraw)", static_cast<double>(b.pageDown), 5000,
                       "bytes", cap, 1.0});
    figures.push_back({"terminal: bytes for P (other list)", static_cast<double>(b.nextList), 5000,
                       "bytes", cap, 1.0});
    figures.push_back({"terminal: bytes, start to first frame", static_cast<double>(b.start), 0,
                       "bytes", "", 0});
    figures.push_back({"terminal: bytes for Esc (quit)", static_cast<double>(b.quit), 0, "bytes",
                       "", 0});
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
