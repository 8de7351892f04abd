/*
 * Times and sizes the recovery journal by editing the loaded tables of throwaway league copies.
 * Each measurement makes a copy the working folder, reloads the tables, starts history and
 * journal, then changes table bytes and closes each edit with a history note; a flush brings the
 * noted edits into the journal file. Tables, history, journal and console backend are shared
 * global state, so the measurements run strictly one after another, and the journal is reset
 * before the next one starts.
 */
#include "journal_bench.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "console/backend.h"
#include "db/bytes.h"
#include "db/history.h"
#include "db/journal.h"
#include "db/journal_restore.h"
#include "db/journal_writer.h"
#include "db/league_names.h"
#include "db/player_layout.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/trade.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every question answered y (the trade's, the restore's).
class Yes : public console::Backend {
 public:
  int readByte(const console::Screen&) override { return 'y'; }
};

// Changes the working folder for one scope, so that relative names such as journal.kept resolve
// inside the league copy. The destructor changes back even when a measurement throws.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : home_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(home_); }

 private:
  fs::path home_;
};

// A copy left by an earlier run goes first, because fs::copy without an overwrite option fails on
// files that exist. A failed removal is ignored here; files it leaves behind make the copy throw.
fs::path copyOf(const fs::path& league, const fs::path& where) {
  std::error_code ignored;
  fs::remove_all(where, ignored);
  fs::copy(league, where, fs::copy_options::recursive);
  return where;
}

void start() {
  std::string error;
  if (STARTUP(&error) != 0) throw std::runtime_error("start-up failed: " + error);
  HISTORYSTART();
  JOURNALBEGIN(true);
}

// Two steps: the player's key record holds a 16-bit byte offset, which is then added to the start
// of ATTTABLE.
uint8_t* attOf(int player) { return ATTTABLE + GETU16(KEYTABLE + player * KEYRECORDSIZE, ATTOFFSET); }
int players() { return TABLELENGTH(KEYTABLE) / KEYRECORDSIZE; }

// One player's ratings up by one: the editor's "4".
void ratingsUp(int player) {
  uint8_t* att = attOf(player);
  // Wraps within 1 to 99 (98 becomes 99, 99 becomes 1), so every rating byte really changes
  // however often a player comes round again.
  for (int i = SPEED; i <= ENDURANCE; ++i) att[i] = static_cast<uint8_t>(att[i] % 99 + 1);
  HISTORYNOTE("ratings up", HISTORYLIST);
}

// Microseconds of each edit with its flush, median of many.
double flushMicroseconds(const fs::path& folder) {
  InFolder in(folder);
  start();
  std::vector<double> times;
  for (int n = 0; n < 300; ++n) {
    const auto begun = Clock::now();
    ratingsUp(n % players());
    if (!JOURNALFLUSH()) throw std::runtime_error("the journal could not be written in " + folder.string());
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begun).count());
  }
  JOURNALRESET();
  // Only the middle element needs its sorted place: of 300 times this is index 150, the upper of
  // the two middle ones.
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// Same loop and same players as flushMicroseconds, but with no flush, so the two medians differ by
// the journal's share.
double editMicroseconds(const fs::path& folder) {
  InFolder in(folder);
  start();
  JOURNALRESET();  // the same edits, not journaled
  std::vector<double> times;
  for (int n = 0; n < 300; ++n) {
    const auto begun = Clock::now();
    ratingsUp(n % players());
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begun).count());
  }
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

// The journal's growth for one edit of each kind.
std::vector<bench::Figure> bytesPerEdit(const fs::path& folder) {
  InFolder in(folder);
  start();
  Yes yes;
  console::setBackend(&yes);
  std::vector<bench::Figure> figures;
  const auto measure = [&](const char* name, auto edit) {
    // Flushes what is still pending, so that the growth measured belongs to this edit alone.
    JOURNALFLUSH();
    const uint64_t before = JOURNALBYTES();
    edit();
    JOURNALFLUSH();
    figures.push_back({std::string("journal bytes: ") + name, static_cast<double>(JOURNALBYTES() - before), 0,
                       "B", "", 0});
  };
  // Has to stay first: the header is counted with this edit, which leaves the next line with the
  // bare cost of a rating edit.
  measure("header and a rating edit", [] { ratingsUp(0); });
  measure("ratings up, one player", [] { ratingsUp(1); });
  measure("bulk step, every player", [] {
    for (int p = 0; p < players(); ++p) {
      uint8_t* att = attOf(p);
      att[SPEED] = static_cast<uint8_t>(att[SPEED] % 99 + 1);
    }
    HISTORYNOTE("all listed ratings up", HISTORYLIST);
  });
  measure("trade", [] {
    // Players are given as byte offsets into KEYTABLE: the first record and the last.
    TRADEPLAYER(0, static_cast<uint16_t>(KEYRECORDSIZE * (players() - 1)));
    HISTORYNOTE("trade", HISTORYLIST);
  });
  measure("line change", [] {
    uint8_t* team = TEAMTABLE;
    std::swap(team[100], team[101]);
    HISTORYNOTE("line editor change", HISTORYLINES);
  });
  // Depends on the order: this takes back the line change noted just above, and the redo below
  // applies it again.
  measure("undo (of the line change)", [] { HISTORYUNDO(HISTORYLIST); });
  measure("redo", [] { HISTORYREDO(HISTORYLIST); });
  console::setBackend(nullptr);
  JOURNALRESET();
  return figures;
}

// 10 000 rating edits journaled, then the next start's read and restore of them.
std::vector<bench::Figure> restore(const fs::path& folder) {
  InFolder in(folder);
  start();
  for (int n = 0; n < 10000; ++n) ratingsUp(n % players());
  JOURNALFLUSH();
  const double size = static_cast<double>(fs::file_size(JOURNALNAME));
  JOURNALRESET();
  std::vector<double> times;
  Yes yes;
  console::setBackend(&yes);
  for (int run = 0; run < 3; ++run) {
    // The restore works on the live journal, so a copy is kept and renamed back after each run;
    // all three runs read the same 10 000 edits.
    fs::copy_file(JOURNALNAME, "journal.kept", fs::copy_options::overwrite_existing);
    std::string error;
    // Reloads the unedited tables before the clock starts, so loading is not part of the restore
    // time.
    STARTUP(&error);
    HISTORYSTART();
    const auto begun = Clock::now();
    // PREPAREJOURNAL has to come before OFFERJOURNAL, and the short-circuit keeps that order. The
    // count proves that each edit came back as its own undo step.
    if (PREPAREJOURNAL() != JOURNALFOUND::OFFER || !OFFERJOURNAL() || HISTORYUNDOABLE() != 10000)
      throw std::runtime_error("the journal of 10 000 edits was not restored");
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
    JOURNALRESET();
    fs::rename("journal.kept", JOURNALNAME);
  }
  console::setBackend(nullptr);
  std::sort(times.begin(), times.end());
  return {{"restore of 10 000 edits (read, apply, undo steps)", times[1], 0, "ms", "", 0},
          {"journal of 10 000 edits", size / 1024, 0, "KiB", "", 0}};
}

}  // namespace

std::vector<bench::Figure> JOURNALFIGURES(const fs::path& league) {
  std::vector<bench::Figure> figures;
  const fs::path disk = copyOf(league, league.parent_path() / "journal-disk");
  // Measured once and used as the limit of both the disk and the tmpfs figure.
  const double edit = editMicroseconds(disk);
  figures.push_back({"journaled edit with its flush, this disk", flushMicroseconds(disk), edit, "us",
                     "the edit unjournaled", 0});
  if (fs::is_directory("/dev/shm")) {
    const fs::path shm = copyOf(league, "/dev/shm/rinktool-bench-journal");
    figures.push_back({"journaled edit with its flush, tmpfs", flushMicroseconds(shm), edit, "us",
                       "the edit unjournaled", 0});
    std::error_code ignored;
    // Files on tmpfs occupy memory, so this copy is removed at once; the others stay beside the
    // league.
    fs::remove_all(shm, ignored);
  }
  for (const bench::Figure& f : bytesPerEdit(copyOf(league, league.parent_path() / "journal-bytes"))) figures.push_back(f);
  for (const bench::Figure& f : restore(copyOf(league, league.parent_path() / "journal-restore"))) figures.push_back(f);
  RELEASETABLES();
  return figures;
}
