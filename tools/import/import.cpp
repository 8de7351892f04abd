#include "import/import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/backend.h"
#include "console/console.h"
#include "console/options.h"
#include "console/standard_text.h"
#include "console/screen.h"
#include "db/journal_restore.h"
#include "db/os_files.h"
#include "db/league_names.h"
#include "db/league_lock.h"
#include "db/saving.h"
#include "db/startup.h"
#include "db/tables.h"
#include "import/apply.h"
#include "import/table_file.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinkimport {

namespace {

constexpr char PROGRAM[] = "rinktool-import";
constexpr int EXITOK = 0, EXITERRORS = 1;  // and EXITUSAGE, every program's

const char ABOUT[] =
    "Compares a list written by rinktool-export (CSV or JSON, perhaps edited in a\n"
    "spreadsheet) with the league in the current folder (or DIR) and lists every value\n"
    "that differs, \"record: column: old \u2192 new\". Nothing is written without --apply.\n";
const char NOTES[] =
    "Records are matched by the \"key\" column (players and goalies) or \"team_index\"\n"
    "(teams), which the export writes. Only the columns in the file are compared; values\n"
    "are stored as the record editor stores them: within its limits, ratings as\n"
    "(r - 25) / 5, positions G, C, D, L, R, hands L and R, names cut to their fields and\n"
    "converted from UTF-8 to code page 437. A file written with --changes holds\n"
    "differences, not values, and can't be imported.\n";

struct Options {
  std::string dir, file;
  bool apply = false, playoffs = false, ignoreComputed = false;
  FileFormat format = FileFormat::Guess;
};

// -1 to go on, or the exit status once --help, --version or a usage error is answered.
int parseOptions(const std::vector<std::string>& args, Options* o) {
  const PROGRAMTEXT program{
      PROGRAM, "rinktool-import [--dir DIR] [--apply] [OPTION]... FILE", ABOUT, NOTES,
      {{EXITOK, "done (changes listed, or applied)"},
       {EXITERRORS, "errors in the file or the league, or the save did not complete\n"
                    "      (all listed; nothing written)"},
       {EXITUSAGE, "a bad option"}},
      [o](const std::string& file) -> std::string {
        if (!o->file.empty()) return "unexpected argument '" + file + "' (one file at a time)";
        o->file = file;
        return "";
      }};
  const std::vector<OPTIONROW> rows = {
      {"--dir", 0, "DIR", "the game files of DIR (default: the current folder)",
       [o](const std::string& v) { return v.empty() ? "option '--dir' needs a folder" : (o->dir = v, ""); }},
      {"--apply", 0, nullptr,
       "make the changes and save them with the editor's save (every\n"
       "save set too); nothing is written when the file has an error",
       [o](const std::string&) { return o->apply = true, ""; }},
      {"--playoffs", 0, nullptr, "the file holds play-off statistics (exported with --playoffs)",
       [o](const std::string&) { return o->playoffs = true, ""; }},
      {"--format", 0, "FORMAT", "csv or json (default: json when the file starts with '[')",
       [o](const std::string& v) -> std::string {
         if (v == "csv") o->format = FileFormat::Csv;
         else if (v == "json") o->format = FileFormat::Json;
         else return "unknown format '" + v + "' (csv or json)";
         return "";
       }},
      {"--ignore-computed", 0, nullptr,
       "pass values of columns that can't be edited (points,\n"
       "percentages, averages, the team) that differ from the league's",
       [o](const std::string&) { return o->ignoreComputed = true, ""; }},
  };
  if (const int status = PARSEOPTIONS(program, rows, args); status >= 0) return status;
  if (o->file.empty()) return USAGEERROR("no file to import");
  return -1;
}

int failWith(int status, const std::string& message) {
  if (status == EXITUSAGE) return USAGEERROR(message);
  ERRORLINE(message);
  return status;
}

bool readWhole(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return !in.bad();
}

// The save's messages and questions arrive as key reads: each is noted, a question is
// answered no (Enter), so a save that asks anything (another program's changes, a lock)
// never goes ahead on its own.
class SaveMessages : public console::Backend {
 public:
  int readByte(const console::Screen& screen) override {
    std::string row = screen.rowText(1);
    const size_t a = row.find_first_not_of(' ');
    row = a == std::string::npos ? "" : row.substr(a, row.find_last_not_of(' ') - a + 1);
    if (!row.empty()) messages.push_back(row);
    return 13;
  }
  std::vector<std::string> messages;
};

// Returns to the folder the tool was started in when it goes out of scope.
class StartFolder {
 public:
  StartFolder() { start_ = std::filesystem::current_path(error_); }
  ~StartFolder() {
    std::error_code ignored;
    if (!error_) std::filesystem::current_path(start_, ignored);
  }
  bool ok() const { return !error_; }
  std::string why() const { return error_.message(); }

 private:
  std::filesystem::path start_;
  std::error_code error_;
};

}  // namespace

int runImport(const std::vector<std::string>& args) {
  Options o;
  std::string error;
  if (const int status = parseOptions(args, &o); status >= 0) return status;

  // The file is named from the folder the tool was started in, the league by --dir.
  std::string bytes;
  if (!readWhole(o.file, &bytes))
    return failWith(EXITERRORS, "Couldn't read '" + o.file + "': " + std::strerror(errno));
  TableFile file;
  if (!parseTableFile(bytes, o.file, o.format, &file, &error)) return failWith(EXITERRORS, error);

  StartFolder start;
  if (!start.ok()) return failWith(EXITERRORS, "Couldn't open the current folder: " + start.why());
  std::error_code changed;
  if (!o.dir.empty()) std::filesystem::current_path(o.dir, changed);
  if (changed) return failWith(EXITERRORS, "Couldn't open folder '" + o.dir + "': " + changed.message());
  SaveMessages messages;
  console::setBackend(&messages);
  struct Restore {
    ~Restore() { console::setBackend(nullptr); }
  } restore;
  CLEARSCREEN(0);
  // A run that writes is one editor of the league: none while the editor has it open, and
  // a save the editor left interrupted is completed before the files are read.
  if (o.apply) {
    if (PREPARELEAGUE(&error) != 0) return failWith(EXITERRORS, error);
    if (READONLY && !LOCKFAILURE.empty()) return failWith(EXITERRORS, LOCKFAILURE + "; nothing written");
    if (READONLY) return failWith(EXITERRORS, "the league is open in the editor; nothing written");
    // Applying beneath the editor's unsaved edits would make its journal stale: they would
    // no longer be restorable.
    if (JOURNALWAITING())
      return failWith(EXITERRORS, std::string("unsaved edits of the editor are waiting in '") + JOURNALNAME +
                                      "': open the league in the editor to restore or decline them; nothing written");
  }
  if (STARTUP(&error) != 0) return failWith(EXITERRORS, STARTUPFAILURE(error));
  PREPARELISTS();
  FLAG = o.playoffs ? FLAGPLAYOFFS : 0;
  SELECTCOLUMNTABLES();

  const ImportReport report = importTable(file, o.file, o.ignoreComputed);
  BINARYSTANDARDOUTPUT();  // the report's bytes as on every system, to a file or a pipe
  if (!report.errors.empty()) {
    for (const std::string& e : report.errors) ERRORLINE(e);
    std::fprintf(stderr, "%s: %zu error%s; nothing written\n", PROGRAM, report.errors.size(),
                 report.errors.size() == 1 ? "" : "s");
    return EXITERRORS;
  }
  // The report names players: UTF-8, shown as such on any console.
  for (const std::string& c : report.changes) WRITETEXT(stdout, c + "\n");
  for (const std::string& n : report.notes) WRITETEXT(stdout, "note: " + n + "\n");
  const char* records = report.teams ? (report.changedRecords == 1 ? "team" : "teams")
                                     : (report.changedRecords == 1 ? "player" : "players");
  if (report.changes.empty()) {
    std::printf("No changes%s\n", o.apply ? "; nothing written" : "");
    return EXITOK;
  }
  const size_t n = report.changes.size();
  std::printf("%zu change%s in %d %s", n, n == 1 ? "" : "s", report.changedRecords, records);
  if (!o.apply) {
    std::printf("; nothing written (--apply saves them)\n");
    return EXITOK;
  }
  std::fflush(stdout);
  MODIFIED = 1;
  SAVE(0);
  if (MODIFIED) {
    std::printf("\n");
    const std::string why = messages.messages.empty() ? "the save did not complete" : messages.messages.back();
    return failWith(EXITERRORS, "not saved: " + why);
  }
  std::printf(", saved\n");
  return EXITOK;
}

}  // namespace rinkimport
