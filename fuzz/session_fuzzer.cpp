// A libFuzzer target: one input is a folder of game files, and a whole session runs on it
// the way a user would: start-up, every list kind on every page in the regular season, the
// play-offs and Changes mode, sorted by several columns both ways; list output, the record
// editor on every column, the bulk adjustment and a trade; the line check of every team; the
// line editor of every team; the schedule; a save into the folder, checked against memory;
// the input's key bytes as a recovery journal beside the league, offered and restored; and
// finally the main loop driven by the keys that the input ends with.
//
// Input layout (see fuzz/make_corpus.py, which writes it):
//   eight chunks, for key.db att.db season.db schedule.db teams.db carteams.db season.old
//   teams.old in this order: a 16-bit little-endian length, then that many bytes (fewer when
//   the input ends first). Length 0xFFFF, or an input that ends before the length word,
//   means the file is absent.
//   then one option byte: bit 0 writes the names in upper case (a folder off a DOS disk),
//   bit 1 adds save set 00 (a copy of the five writable files as key.00, att.00, ...);
//   then key bytes for the main loop (at most MAXKEYS; W and w, list output to a name the
//   keys would choose, are dropped).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browser/bulk_adjust.h"
#include "browser/cursor.h"
#include "browser/event.h"
#include "browser/list_output.h"
#include "browser/list_view.h"
#include "browser/record_editor.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/screen.h"
#include "db/backups.h"
#include "db/files.h"
#include "db/game_files.h"
#include "db/history.h"
#include "db/journal.h"
#include "db/journal_restore.h"
#include "db/journal_writer.h"
#include "db/league_names.h"
#include "db/saving.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "lines/line_check.h"
#include "lines/line_editor.h"
#include "lines/trade.h"
#include "schedule/schedule_screen.h"
#include "schedule/schedule_search.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/scripted_backend.h"

namespace {

namespace k = console::keys;

constexpr int FILECOUNT = GAMEFILECOUNT;  // one chunk per game file, in the table's order
constexpr uint16_t ABSENT = 0xFFFF;
constexpr uint8_t OPTIONUPPERCASE = 0x01;
constexpr uint8_t OPTIONSAVESET = 0x02;
constexpr size_t MAXKEYS = 400;

struct Input {
  std::optional<std::vector<uint8_t>> files[FILECOUNT];
  uint8_t options = 0;
  std::string keys;
};

Input parse(const uint8_t* data, size_t size) {
  Input in;
  size_t at = 0;
  for (auto& file : in.files) {
    if (at + 2 > size) {
      at = size;
      continue;
    }
    const uint16_t length = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    at += 2;
    if (length == ABSENT) continue;
    const size_t taken = std::min<size_t>(length, size - at);
    file.emplace(data + at, data + at + taken);
    at += taken;
  }
  if (at < size) in.options = data[at++];
  for (; at < size && in.keys.size() < MAXKEYS; ++at)
    if (data[at] != 'W' && data[at] != 'w') in.keys.push_back(static_cast<char>(data[at]));
  return in;
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "session fault: %s %s\n", what, detail.c_str());
  std::abort();
}

// --- the folder -------------------------------------------------------------------------

std::string FOLDER;

std::set<std::string> folderEntries() {
  std::set<std::string> names;
  DIR* dir = opendir(".");
  if (!dir) fault("cannot list the folder");
  while (const dirent* e = readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.insert(e->d_name);
  closedir(dir);
  return names;
}

void clearFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(BACKUPFOLDER, ignored);  // a save's backups
  for (const std::string& name : folderEntries()) unlink(name.c_str());
}

// The game's files are opened by bare name, so each input runs inside the folder; the
// fuzzer's own files (corpus, artifacts) stay relative to the folder it was started in.
class InFolder {
 public:
  InFolder() : home_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (home_ < 0 || chdir(FOLDER.c_str()) != 0) fault("cannot enter", FOLDER);
  }
  ~InFolder() {
    if (fchdir(home_) != 0) fault("cannot return from", FOLDER);
    close(home_);
  }

 private:
  int home_;
};

void removeFolder() {
  if (FOLDER.empty()) return;
  {
    InFolder in;
    clearFolder();
  }
  rmdir(FOLDER.c_str());
}

std::string diskName(const char* name, uint8_t options) {
  std::string s = name;
  if (options & OPTIONUPPERCASE)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) fault("cannot write", name);
  if (!bytes.empty() && std::fwrite(bytes.data(), bytes.size(), 1, f) != 1) fault("short write", name);
  if (std::fclose(f) != 0) fault("cannot close", name);
}

std::optional<std::vector<uint8_t>> readFile(const std::string& name) {
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

void writeFolder(const Input& in) {
  clearFolder();
  for (int i = 0; i < FILECOUNT; ++i)
    if (in.files[i]) writeFile(diskName(GAMEFILES[i].NAME, in.options), *in.files[i]);
  if (in.options & OPTIONSAVESET) {
    // Save set 00 holds copies of the writable files; start-up looks only for its key file.
    for (int i = 0; i < FILECOUNT; ++i)
      if (GAMEFILES[i].SAVEORDER >= 0 && in.files[i])
        writeFile(diskName(SETFILENAME(GAMEFILES[i], 0).c_str(), in.options), *in.files[i]);
  }
}

// --- state between inputs ---------------------------------------------------------------

void resetState() {
  RESETLISTSTATE();
  RESETSORTTABLE();
  MONTH = 0;
  DAY = 0;
  SCREENLINES = 21;
  SCREENYORIGIN = 3;
  LEDITX = LEDITY = LEDITMODE = 0;
  PRINTTERI = nullptr;
  CLEARSCREEN(0);
}

// Runs body with a fresh key script; a script that runs dry simply ends the step.
template <typename Body, typename Keys>
void withKeys(Keys fill, Body body) {
  console::ScopedScript script;
  fill(*script);
  try {
    body();
  } catch (const console::ScriptEnded&) {
  }
}

// A small deterministic choice from the input, so different inputs sort by different columns.
uint32_t HASH = 0;
int pick(int limit, int salt) {
  uint32_t h = HASH ^ (static_cast<uint32_t>(salt) * 0x9E3779B9u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return limit > 0 ? static_cast<int>(h % static_cast<uint32_t>(limit)) : 0;
}

bool snapshotLoaded() { return OLDSEASONTABLE && OLDTEAMTABLE; }

// --- the session ------------------------------------------------------------------------

// Start-up refuses a folder only for a required file that is missing or too large, or for
// more team records than there are save-set flags; otherwise every file is loaded whole
// (an optional one that is too large is left out).
void checkStartup(int status, const std::string& error, const Input& in) {
  bool refusable = in.files[TEAMSFILE] && in.files[TEAMSFILE]->size() / TEAMRECORDSIZE > 32;
  for (int i = 0; i < FILECOUNT; ++i)
    if (!GAMEFILES[i].OPTIONAL) refusable = refusable || !in.files[i] || in.files[i]->size() > MAXFILELENGTH;
  if (status != 0) {
    if (status != 1) fault("unexpected start-up status", std::to_string(status));
    if (error.empty() || error.find('\n') != std::string::npos) fault("start-up message", error);
    if (!refusable) fault("a loadable folder refused", error);
    return;
  }
  if (refusable) fault("a folder that must be refused started");
  for (int i = 0; i < FILECOUNT; ++i) {
    const uint8_t* table = *GAMEFILES[i].TABLE;
    const char* name = GAMEFILES[i].NAME;
    const bool loadable = in.files[i] && in.files[i]->size() <= MAXFILELENGTH;
    if (!loadable) {
      if (table) fault("a table without a loadable file", name);
      continue;
    }
    if (!table) fault("a file not loaded", name);
    if (TABLELENGTH(table) != in.files[i]->size()) fault("table length", name);
  }
  if (MAXTEAMS > 30) fault("more teams than save-set flags");
}

// Every row of the list, screen by screen, with the cursor line on each screen.
void showEveryRow() {
  for (PLAYERFIRSTLINE = 0;; PLAYERFIRSTLINE = static_cast<int16_t>(PLAYERFIRSTLINE + SCREENLINES)) {
    PLAYERCURSORY = static_cast<int16_t>(pick(SCREENLINES, PLAYERFIRSTLINE));
    SHOWFULLLIST();
    CURSORLINEON();
    CURSORLINEOFF();
    if (PLAYERFIRSTLINE + SCREENLINES >= PLAYERLISTLINES) break;
  }
  CURSOREND();
  SHOWFULLLIST();
  CURSORLINEON();
}

// Builds the list sorted by the column in the direction, and draws its first screen.
void sortedBy(int16_t column, int16_t direction, bool draw) {
  const uint16_t flag = FLAG;  // a list build clears the Changes bit on pages without it
  SORTTYPE = column;
  SORTMODE = direction;
  MAKEPLAYERLIST(0);
  if (draw) SHOWFULLLIST();
  FLAG = flag;
}

void browseLists() {
  const uint16_t modes[] = {0, FLAGPLAYOFFS, FLAGCHANGES, FLAGCHANGES | FLAGPLAYOFFS};
  for (int16_t kind = 0; kind < 3; ++kind) {
    SORTCNT = kind;
    const LISTKIND& shown = SORTTABLE[kind];
    for (uint16_t mode : modes) {
      if ((mode & FLAGCHANGES) && !snapshotLoaded()) continue;
      for (uint16_t all : {uint16_t{0}, uint16_t{FLAGALL}}) {
        FLAG = static_cast<uint16_t>(mode | all);
        SELECTCOLUMNTABLES();
        const int salt = 16 * kind + mode + all;
        if (!all && TEAMLISTLINES > 0) {
          TEAMCNT = static_cast<int16_t>(pick(TEAMLISTLINES, salt));
          TEAM = static_cast<int16_t>(TEAMITABLE[TEAMCNT].RECORD);
        }
        if (mode == 0 && !all) {
          // One team's list by every column of the kind, both ways.
          for (int16_t c = 0; c < shown.COLUMNCOUNT; ++c) {
            sortedBy(c, 1, false);
            sortedBy(c, 0, c % 4 == 0);
          }
        } else {
          const int picks = mode == 0 ? 4 : 1;
          for (int n = 0; n < picks; ++n)
            for (int16_t direction : {int16_t{0}, int16_t{1}})
              sortedBy(static_cast<int16_t>(pick(shown.COLUMNCOUNT, salt + n)), direction, n == 0);
        }
        // Every page of the list (O keeps the Changes bit until the next build): all rows
        // with the cursor line, and in the first mode the column cursor on every column.
        sortedBy(3, static_cast<int16_t>(pick(2, salt)), false);
        for (COLUMNCNT = 0; COLUMNCNT < shown.PAGECOUNT; ++COLUMNCNT) {
          if (all)
            showEveryRow();
          else
            SHOWFULLLIST();
          if (mode == 0 && all)
            for (int16_t c = 0; c < shown.COLUMNCOUNT; ++c) {
              COLUMNRIGHT();
              CURSORLINEON();
            }
        }
        COLUMNCNT = 0;
      }
    }
  }
  // Each team's own lists from the start-up settings, and the 50-row screen.
  PREPARELISTS();
  for (int16_t kind = 0; kind < 3; ++kind) {
    SORTCNT = kind;
    for (TEAMCNT = 0; TEAMCNT < TEAMLISTLINES; ++TEAMCNT) {
      TEAM = static_cast<int16_t>(TEAMITABLE[TEAMCNT].RECORD);
      MAKEPLAYERLIST(0);
      SHOWFULLLIST();
    }
    TEAMCNT = 0;
    TEAM = TEAMLISTLINES > 0 ? static_cast<int16_t>(TEAMITABLE[0].RECORD) : 0;
  }
  SCREENLINES = 46;
  CLEARSCREEN(-1);
  FLAG = FLAGALL;
  for (SORTCNT = 0; SORTCNT < 3; ++SORTCNT) {
    MAKEPLAYERLIST(0);
    SHOWFULLLIST();
    CURSOREND();
    SHOWFULLLIST();
  }
  SCREENLINES = 21;
  CLEARSCREEN(-1);
  SORTCNT = 0;
  FLAG = 0;
}

// W into a file of the folder: the header line and one line per entry.
void listOutput() {
  FLAG = FLAGALL;
  for (SORTCNT = 0; SORTCNT < 3; ++SORTCNT) {
    MAKEPLAYERLIST(0);
    withKeys([](console::ScriptedBackend& s) { s.key(k::BACKSPACE).key(k::BACKSPACE).key(k::BACKSPACE).keys("list.txt").key(k::ENTER); },
             [] { WRITELIST(); });
    const auto text = readFile("list.txt");
    if (!text) fault("list output missing");
    // One line per entry and the header; a name may hold a line-feed byte of its own.
    const long lines = std::count(text->begin(), text->end(), '\n');
    if (lines < PLAYERLISTLINES + 1 || text->back() != '\n')
      fault("list output lines", std::to_string(lines));
    unlink("list.txt");
  }
  SORTCNT = 0;
  FLAG = 0;
}

// The record editor on every editable column of one entry of each kind (the value given
// back, or a digit typed behind it), the bulk adjustment and a trade.
void editors() {
  FLAG = FLAGALL;
  for (SORTCNT = 0; SORTCNT < 3; ++SORTCNT) {
    const LISTKIND& shown = SORTTABLE[SORTCNT];
    SORTTYPE = shown.SAVEDSORTTYPE;
    MAKEPLAYERLIST(0);
    if (PLAYERLISTLINES == 0) continue;
    PLAYERCURSORY = static_cast<int16_t>(pick(std::min<int>(PLAYERLISTLINES, SCREENLINES), 7 + SORTCNT));
    for (PLAYERCURSORX = 0; PLAYERCURSORX < shown.COLUMNCOUNT; ++PLAYERCURSORX) {
      const bool typeSomething = pick(2, 100 + PLAYERCURSORX) == 1;
      withKeys(
          [&](console::ScriptedBackend& s) {
            if (typeSomething) s.key(k::BACKSPACE).keys("5");
            s.key(k::ENTER).key(k::ENTER).keys("zz");
          },
          [] { EDITOI(); });
      CURSORLINEON();  // the edited row, as the main loop redraws it
    }
    SHOWFULLLIST();
    PLAYERCURSORX = shown.SAVEDCURSORX;
    if (SORTCNT < 2) {
      COLUMNCNT = 1;  // ratings
      for (int16_t op = 0; op < 6; ++op) MULTIATTRIBUTE(op, op % 3 == 0 ? 25 : 60, 500);
      COLUMNCNT = 0;
      const uint16_t first = PLAYERITABLE[0].RECORD;
      const uint16_t second = PLAYERITABLE[PLAYERLISTLINES - 1].RECORD;
      withKeys([](console::ScriptedBackend& s) { s.keys("y"); }, [&] { TRADEPLAYER(first, second); });
    }
  }
  SORTCNT = 0;
  FLAG = 0;
  MAKEPLAYERLIST(0);
}

void lineCheck() {
  withKeys([](console::ScriptedBackend& s) { s.keys(std::string(5 * 32, 'z')); },
           [] { CHECKLINES(-1); });
  withKeys([](console::ScriptedBackend& s) { s.key(k::ESC); }, [] { CHECKLINES(-1); });
}

void lineEditor() {
  TEAMCNT = 0;
  TEAM = TEAMLISTLINES > 0 ? static_cast<int16_t>(TEAMITABLE[0].RECORD) : 0;
  withKeys(
      [](console::ScriptedBackend& s) {
        // Every team once; the first three (and the last) worked through with every key.
        const int teams = std::max<int>(TEAMLISTLINES, 1);
        for (int t = 0; t < teams; ++t) {
          if (t < 3) {
            // The player cursor about the grid, a scratch and its undoing.
            for (int scan : {k::DOWN, k::DOWN, k::DOWN, k::RIGHT, k::RIGHT, k::DOWN, k::UP, k::LEFT})
              s.ext(scan);
            s.key(k::ENTER).key(k::ENTER);
            // The line cursor about the lines, and a player put on a position.
            s.keys(" ");
            for (int scan : {k::DOWN, k::RIGHT, k::RIGHT, k::DOWN, k::DOWN, k::DOWN, k::LEFT})
              s.ext(scan);
            s.key(k::ENTER);
            for (int scan : {k::DOWN, k::DOWN, k::DOWN, k::RIGHT, k::UP, k::UP, k::LEFT, k::PGDN})
              s.ext(scan);
            s.keys(" ");
            // The team's line check (five findings at most).
            s.keys("czzzzz");
          }
          s.keys("+");
        }
        s.keys("Xn--");
        s.ext(k::RIGHT).ext(k::DOWN).key(k::ENTER).keys(" ").ext(k::UP).key(k::ENTER);
        s.key(k::ESC);
      },
      [] { LINEEDITOR(); });
}

void schedule() {
  // The first visit's search, with the All bit clear and set, and a few days and months.
  for (uint16_t all : {uint16_t{0}, uint16_t{FLAGALL}}) {
    FLAG = all;
    MONTH = 0;
    withKeys(
        [](console::ScriptedBackend& s) {
          s.ext(k::LEFT).ext(k::LEFT).ext(k::RIGHT).ext(k::RIGHT).ext(k::RIGHT);
          s.ext(k::UP).ext(k::DOWN).ext(k::DOWN).keys("q").ext(k::HOME);
          s.key(k::ESC);
        },
        [] { SCHEDULE(); });
  }
  FLAG = 0;
  // The edges of months and of the season, a later visit opening where the last one ended.
  struct Date {
    int16_t month, day;
  };
  const Date edges[] = {{10, 1}, {6, 30}, {12, 31}, {1, 1}, {2, 28}, {3, 31}, {6, 1}, {10, 31}};
  for (const Date& date : edges) {
    MONTH = date.month;
    DAY = date.day;
    withKeys(
        [](console::ScriptedBackend& s) {
          s.ext(k::LEFT).ext(k::RIGHT).ext(k::RIGHT).ext(k::DOWN).ext(k::UP).key(k::ESC);
        },
        [] { SCHEDULE(); });
  }
}

// SAVE(0) into the folder; afterwards every written file holds exactly its table, the files
// never written hold exactly what they held, and nothing else has appeared.
void saveAndCheck(const Input& in) {
  std::set<std::string> before = folderEntries();
  before.erase(BACKUPFOLDER);
  before.erase(LOCKFILENAME);  // a save takes the league's lock first, and the file stays
  withKeys([](console::ScriptedBackend& s) { s.keys("zzzz"); }, [] { SAVE(0); });
  const std::string message = console::screen().rowText(1);
  if (message.find("Save completed") == std::string::npos) fault("save failed", message);
  if (MODIFIED != 0) fault("MODIFIED after a completed save");
  std::set<std::string> after = folderEntries();
  after.erase(BACKUPFOLDER);  // the run's first save keeps the old files there
  after.erase(LOCKFILENAME);
  if (after != before) {
    std::string extra;
    for (const std::string& name : after)
      if (!before.count(name)) extra += name + " ";
    fault("the save left other files in the folder", extra);
  }

  for (int i = 0; i < FILECOUNT; ++i) {
    const GAMEFILE& file = GAMEFILES[i];
    if (file.SAVEORDER < 0) {
      if (!in.files[i]) continue;
      const auto onDisk = readFile(diskName(file.NAME, in.options));
      if (!onDisk || *onDisk != *in.files[i]) fault("a file that is never written changed", file.NAME);
      continue;
    }
    const uint8_t* table = *file.TABLE;
    const std::vector<uint8_t> expected(table, table + TABLELENGTH(table));
    std::vector<std::string> names = {SAVEFILENAME(file.NAME)};
    if (in.options & OPTIONSAVESET && SAVETABLE[0]) names.push_back(SAVEFILENAME(SETFILENAME(file, 0)));
    for (const std::string& name : names) {
      const auto onDisk = readFile(name);
      if (!onDisk || *onDisk != expected) fault("saved file differs from its table", name);
    }
  }
}

// The tables with every range of the journal's intact records written into them, up to the
// first record with a range outside a table: what a restore may change, worked out apart.
std::vector<std::vector<uint8_t>> expectedAfter(const JOURNALCONTENTS& contents) {
  std::vector<std::vector<uint8_t>> tables;
  for (int i = 0; i < SAVEDFILECOUNT; ++i) {
    const uint8_t* t = *SAVEDFILE(i).TABLE;
    tables.emplace_back(t, t + TABLELENGTH(t));
  }
  for (const JOURNALRECORD& record : contents.RECORDS) {
    std::vector<std::vector<uint8_t>> next = tables;
    const std::vector<uint8_t>& r = record.RANGES;
    bool fits = true;
    for (size_t at = 0; fits && at < r.size();) {
      const size_t offset = r[at + 1] | r[at + 2] << 8, count = r[at + 3] | r[at + 4] << 8;
      std::vector<uint8_t>& table = next[r[at]];
      fits = offset + count <= table.size();
      if (fits) std::copy(r.begin() + static_cast<long>(at) + 5, r.begin() + static_cast<long>(at + 5 + count), table.begin() + static_cast<long>(offset));
      at += 5 + count;
    }
    if (!fits) break;
    tables = std::move(next);
  }
  return tables;
}

// The input's keys as a journal on these very files (its header made right, so that its
// records are reached), then as a journal of raw bytes: offered, answered y, and the tables
// afterwards hold exactly the intact records that fit; no game file is written.
void journalRestore(const std::string& keys) {
  const auto original = [] {
    std::vector<std::vector<uint8_t>> tables;
    for (int i = 0; i < SAVEDFILECOUNT; ++i) tables.emplace_back(*SAVEDFILE(i).TABLE, *SAVEDFILE(i).TABLE + TABLELENGTH(*SAVEDFILE(i).TABLE));
    return tables;
  }();
  std::vector<uint8_t> framed = JOURNALHEADER(JOURNALIDENTITY());
  framed.insert(framed.end(), keys.begin(), keys.end());
  const std::vector<uint8_t> raw(keys.begin(), keys.end());
  for (const std::vector<uint8_t>& bytes : {framed, raw}) {
    for (int i = 0; i < SAVEDFILECOUNT; ++i) std::copy(original[i].begin(), original[i].end(), *SAVEDFILE(i).TABLE);
    writeFile(JOURNALNAME, bytes);
    std::vector<std::optional<std::vector<uint8_t>>> files;
    for (int i = 0; i < SAVEDFILECOUNT; ++i) files.push_back(readFile(SAVEFILENAME(SAVEDFILE(i).NAME)));
    JOURNALCONTENTS contents;
    const bool ours = READJOURNAL(bytes.data(), bytes.size(), &contents);
    const auto expected = ours ? expectedAfter(contents) : original;
    HISTORYSTART();
    const JOURNALFOUND found = PREPAREJOURNAL();
    withKeys([](console::ScriptedBackend& s) { s.keys("y"); }, [] { OFFERJOURNAL(); });
    for (int i = 0; i < SAVEDFILECOUNT; ++i) {
      const uint8_t* t = *SAVEDFILE(i).TABLE;
      if (std::vector<uint8_t>(t, t + TABLELENGTH(t)) != expected[i]) fault("a restore changed a table outside its clean records");
    }
    if (found == JOURNALFOUND::OFFER && !ours) fault("a journal offered that is not one");
    for (int i = 0; i < SAVEDFILECOUNT; ++i)
      if (readFile(SAVEFILENAME(SAVEDFILE(i).NAME)) != files[i]) fault("a restore wrote a game file", SAVEDFILE(i).NAME);
    JOURNALRESET();
    unlink(JOURNALNAME);
    std::error_code ignored;
    std::filesystem::remove_all(BACKUPFOLDER, ignored);
  }
  for (int i = 0; i < SAVEDFILECOUNT; ++i) std::copy(original[i].begin(), original[i].end(), *SAVEDFILE(i).TABLE);
  MODIFIED = 0;
}

// The main loop, driven by the input's own keys.
void freeSession(const std::string& keys) {
  if (keys.empty()) return;
  resetState();
  PREPARELISTS();
  withKeys([&](console::ScriptedBackend& s) { s.keys(keys); }, [] { EVENT(); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
  std::string pattern = std::string(base) + "/rinkfuzz.XXXXXX";
  if (!mkdtemp(pattern.data())) fault("cannot make the temporary folder", pattern);
  FOLDER = pattern;
  std::atexit(removeFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Input in = parse(data, size);
  HASH = 2166136261u;
  for (size_t i = 0; i < size; i += 1 + size / 64) HASH = (HASH ^ data[i]) * 16777619u;

  InFolder inFolder;
  writeFolder(in);
  resetState();
  std::string error;
  const int status = STARTUP(&error);
  checkStartup(status, error, in);
  if (status == 0) {
    PREPARELISTS();
    browseLists();
    listOutput();
    lineCheck();
    lineEditor();
    schedule();
    editors();
    saveAndCheck(in);
    journalRestore(in.keys);
    freeSession(in.keys);
  }
  RELEASETABLES();
  resetState();
  return 0;
}
