#include "import/import.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdint>

#include "console/backend.h"
#include "console/console.h"
#include "console/options.h"
#include "console/screen.h"
#include "console/standard_text.h"
#include "console/visible_text.h"
#include "db/journal_restore.h"
#include "db/league_lock.h"
#include "db/league_names.h"
#include "db/os_files.h"
#include "db/save_commit.h"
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
    "converted from UTF-8 to code page 437; a name as \"name\" or as \"first_name\" and\n"
    "\"last_name\". The file's \"values\" (season or playoffs) say which statistics it\n"
    "holds; a file written with --changes holds differences and is refused. The CSV\n"
    "delimiter (',', ';' or tab) is read from the header line; a ';' or tab file may\n"
    "have decimal commas. Only a regular file of at most 256 MiB is read.\n";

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
      {"--playoffs", 0, nullptr,
       "the file holds play-off statistics: for a file without\n"
       "\"values\" (made by hand); with them it must agree",
       [o](const std::string&) { return o->playoffs = true, ""; }},
      {"--format", 0, "FORMAT", "csv or json (default: json when the file starts with '[' or '{')",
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
  if (status == EXITUSAGE) return USAGEERROR(console::visibleText(message));
  ERRORLINE(console::visibleText(message));
  return status;
}

// A note on standard error, its first letter in lower case after the prefix.
void note(std::string text) {
  if (text.empty()) return;
  if (text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  ERRORLINE("note: " + console::visibleText(text));
}

// The largest file read: far above any league's export (the largest league the files can
// hold writes its players as 0.7 MB of JSON), and small enough to keep in memory.
constexpr size_t FILELIMIT = 256u << 20;

// A regular file only: a named pipe could hold the tool for ever and a device (/dev/zero)
// never ends. Empty, or the reason it was not read.
std::string readWhole(const std::string& path, std::vector<uint8_t>* bytes) {
  const std::string quoted = "'" + path + "'";
  switch (PATHKIND(path)) {
    case PathKind::DEVICE:
      return "Couldn't read " + quoted + ": a device, not a file";
    case PathKind::OTHER:
      return "Couldn't read " + quoted + ": not a regular file (a folder, a named pipe or a socket)";
    default:
      break;
  }
  errno = 0;
  switch (READWHOLEFILE(path, FILELIMIT, bytes)) {
    case ReadOutcome::READ:
      return {};
    case ReadOutcome::TOOLARGE:
      return "Couldn't read " + quoted + ": larger than " + std::to_string(FILELIMIT >> 20) +
             " MiB, more than any league's list";
    case ReadOutcome::NOMEMORY:
      return "Couldn't read " + quoted + ": not enough memory";
    case ReadOutcome::OPENFAILED:
      if (errno == 0) return "Couldn't read " + quoted + ": not a regular file";
      [[fallthrough]];
    default:
      return "Couldn't read " + quoted + ": " + std::strerror(errno ? errno : EIO);
  }
}

// What the file holds by its "values" (a CSV column, in every row the same; a JSON field).
// Empty *values for a file without them.
bool valuesOf(const TableFile& file, std::string* values, std::string* error) {
  if (file.hasValues) {
    *values = file.values;
    return true;
  }
  size_t column = SIZE_MAX;
  for (size_t c = 0; c < file.columns.size(); ++c)
    if (file.columns[c] == "values") column = c;
  if (column == SIZE_MAX) return true;
  size_t first = SIZE_MAX;
  for (size_t r = 0; r < file.rows(); ++r) {
    if (!file.present(r, column)) continue;
    if (first == SIZE_MAX) {
      first = r;
      *values = std::string(file.cell(r, column));
    } else if (file.cell(r, column) != *values) {
      *error = file.where(r) + ": values: '" + std::string(file.cell(r, column)) + "', but '" + *values + "' at " +
               file.where(first) + ": one file holds one kind of values";
      return false;
    }
  }
  // A header alone says nothing: there is nothing to compare either.
  return true;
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

}  // namespace

int runImport(const std::vector<std::string>& args) {
  Options o;
  std::string error;
  if (const int status = parseOptions(args, &o); status >= 0) return status;

  // The file is named from the folder the tool was started in, the league by --dir.
  std::vector<uint8_t> bytes;
  error = readWhole(o.file, &bytes);
  if (!error.empty()) return failWith(EXITERRORS, error);
  TableFile file;
  if (!parseTableFile(std::move(bytes), o.file, o.format, &file, &error)) return failWith(EXITERRORS, error);

  // The file says which block it holds; --playoffs, when given, must say the same.
  std::string values, valuesNote;
  if (!valuesOf(file, &values, &error)) return failWith(EXITERRORS, error);
  bool playoffs = o.playoffs;
  if (values == "season changes" || values == "playoffs changes") {
    return failWith(EXITERRORS, o.file + " holds changes against a snapshot, not values (values: " + values +
                                    "; exported with --changes); nothing written");
  } else if (values == "playoffs") {
    playoffs = true;
  } else if (values == "season") {
    if (o.playoffs)
      return failWith(EXITERRORS, o.file + " holds the regular season's values (values: season), but --playoffs "
                                      "names the play-offs; nothing written");
  } else if (values.empty()) {
    valuesNote = std::string("note: ") + o.file + " has no \"values\"; taken as " +
           (playoffs ? "the play-offs' values (--playoffs)" : "the regular season's values (--playoffs for the play-offs')");
  } else {
    return failWith(EXITERRORS, o.file + ": values: '" + values +
                                    "' is not season, playoffs, season changes or playoffs changes");
  }

  HeldFolder start;  // returned to at the end, as the tool was started
  if (!start.ok()) return failWith(EXITERRORS, std::string("Couldn't open the current folder: ") + std::strerror(errno));
  if (!o.dir.empty() && !CHANGEFOLDER(o.dir))
    return failWith(EXITERRORS, "Couldn't open folder '" + o.dir + "': " + std::strerror(errno));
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
    // What the start did to the league (an interrupted save completed, entries left alone)
    // is said, as the editor says it on its first row.
    if (!STARTNOTICE.empty()) note(STARTNOTICE);
    // Applying beneath the editor's unsaved edits would make its journal stale: they would
    // no longer be restorable.
    if (JOURNALWAITING())
      return failWith(EXITERRORS, std::string("unsaved edits of the editor are waiting in '") + JOURNALNAME +
                                      "': open the league in the editor to restore or decline them; nothing written");
  }
  if (STARTUP(&error) != 0) return failWith(EXITERRORS, STARTUPFAILURE(error));
  // A dry run completes nothing: it compares with the files as they are on disk. The
  // editor's unsaved edits, which --apply would refuse, are said beforehand.
  if (!o.apply) {
    if (JOURNALWAITING())
      note(std::string("the league has unsaved edits of the editor in a journal ('") + JOURNALNAME +
           "'); these are the files as last saved, and --apply writes nothing until the editor restores or declines them");
    note(PENDINGSAVENOTICE());
  }
  PREPARELISTS();
  FLAG = playoffs ? FLAGPLAYOFFS : 0;
  SELECTCOLUMNTABLES();

  const ImportReport report = importTable(file, o.file, o.ignoreComputed);
  BINARYSTANDARDOUTPUT();  // the report's bytes as on every system, to a file or a pipe
  if (!report.errors.empty()) {
    // The report quotes the file and the league's names: their control bytes made visible.
    for (const std::string& e : report.errors) ERRORLINE(console::visibleText(e));
    ERRORLINE(std::to_string(report.errorCount) + " error" + (report.errorCount == 1 ? "" : "s") +
              "; nothing written");
    return EXITERRORS;
  }
  // The report names players: UTF-8, shown as such on any console.
  if (!valuesNote.empty()) WRITETEXT(stdout, console::visibleText(valuesNote) + "\n");
  for (const std::string& c : report.changes) WRITETEXT(stdout, console::visibleText(c) + "\n");
  for (const std::string& n : report.notes) WRITETEXT(stdout, "note: " + console::visibleText(n) + "\n");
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
