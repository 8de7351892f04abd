#include "diff/diff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "console/console.h"
#include "console/visible_text.h"
#include "db/journal_restore.h"
#include "db/league_names.h"
#include "db/save_commit.h"
#include "db/startup.h"
#include "db/tables.h"
#include "diff/league_values.h"
#include "export/writers.h"
#include "stats/lists.h"

namespace rinkdiff {

namespace {

constexpr char PROGRAM[] = "rinktool-diff";
constexpr int EXITSAME = 0, EXITDIFFERENT = 1, EXITERRORS = 2;

const char VERSIONTEXT[] = "rinktool-diff 1.0.0\n";
const char HELPTEXT[] =
    "Usage: rinktool-diff [--format text|csv|json] DIR1 DIR2\n"
    "Lists every value that differs between the leagues in DIR1 and DIR2, one line per\n"
    "value, \"record: field: old \u2192 new\": each player's stored values (matched by key.db\n"
    "offset) and each team's, as the lists show them; the rosters and lines of each team\n"
    "by player name; the schedule's games. Values the editor computes (points,\n"
    "percentages, averages) follow from those listed and are not listed themselves.\n"
    "The game files are only read.\n"
    "\n"
    "  --format FORMAT    text (default), csv (kind,key,name,field,old,new: the record\n"
    "                     as player or team, its key.db offset or team index, its name)\n"
    "                     or json\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 the leagues are equal, 1 they differ, 2 an error.\n";

enum class Format { Text, Csv, Json };

int failWith(const std::string& message, bool usage = false) {
  std::fprintf(stderr, "%s: %s%s\n", PROGRAM, console::visibleText(message).c_str(), usage ? " (see rinktool-diff --help)" : "");
  return EXITERRORS;
}

// Loads the league of dir as the editor's start-up does, takes its values and lets the
// tables go again; the files are only read.
bool valuesOf(const std::string& dir, std::vector<LeagueValue>* out, std::string* error) {
  std::error_code failure;
  const std::filesystem::path start = std::filesystem::current_path(failure);
  if (failure) return *error = "Couldn't open the current folder: " + failure.message(), false;
  std::filesystem::current_path(dir, failure);
  if (failure) return *error = "Couldn't open folder '" + dir + "': " + failure.message(), false;
  CLEARSCREEN(0);
  const bool ok = STARTUP(error) == 0;
  if (!ok) *error = dir + ": " + STARTUPFAILURE(*error);
  if (ok && JOURNALWAITING())
    std::fprintf(stderr, "%s: note: '%s' has unsaved edits of the editor in a journal ('%s'); these are the files "
                 "as last saved\n", PROGRAM, console::visibleText(dir).c_str(), JOURNALNAME);
  if (const std::string waiting = ok ? PENDINGSAVENOTICE() : std::string(); !waiting.empty())
    std::fprintf(stderr, "%s: note: %s: %s\n", PROGRAM, console::visibleText(dir).c_str(),
                 console::visibleText(waiting).c_str());
  if (ok) {
    PREPARELISTS();
    *out = leagueValues();
  }
  RELEASETABLES();
  std::filesystem::current_path(start, failure);
  if (failure && ok) return *error = "Couldn't return to the current folder: " + failure.message(), false;
  return ok;
}

struct Difference {
  const LeagueValue* value;  // the record and field, as the first league that has it names them
  std::string from, to;
  const std::string& record() const { return value->record; }
  const std::string& field() const { return value->field; }
};

bool differs(const LeagueValue& a, const LeagueValue& b) {
  return a.same.empty() ? a.value != b.value : a.same != b.same;
}

std::vector<Difference> differences(const std::vector<LeagueValue>& a, const std::vector<LeagueValue>& b) {
  std::vector<Difference> out;
  // Leagues of the same shape list the same keys in the same order: compare them in step,
  // and match by key only from the first place where the two lists part.
  size_t common = 0;
  for (; common < a.size() && common < b.size() && a[common].key == b[common].key; ++common)
    if (differs(a[common], b[common])) out.push_back({&a[common], a[common].value, b[common].value});
  std::unordered_map<std::string, const LeagueValue*> inB;
  inB.reserve(b.size() - common);
  for (size_t i = common; i < b.size(); ++i) inB[b[i].key] = &b[i];
  std::unordered_set<std::string> inA;
  inA.reserve(a.size() - common);
  const std::string none = "(none)";
  for (size_t i = common; i < a.size(); ++i) {
    const LeagueValue& v = a[i];
    inA.insert(v.key);
    const auto found = inB.find(v.key);
    if (found == inB.end())
      out.push_back({&v, v.value, none});
    else if (differs(v, *found->second))
      out.push_back({&v, v.value, found->second->value});
  }
  for (size_t i = common; i < b.size(); ++i)
    if (!inA.count(b[i].key)) out.push_back({&b[i], none, b[i].value});
  return out;
}

}  // namespace

int runDiff(const std::vector<std::string>& args) {
  Format format = Format::Text;
  std::vector<std::string> dirs;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i], value;
    if (a == "--help" || a == "-h") return std::fputs(HELPTEXT, stdout), EXITSAME;
    if (a == "--version") return std::fputs(VERSIONTEXT, stdout), EXITSAME;
    if (a == "--format" || a.rfind("--format=", 0) == 0) {
      if (a == "--format") {
        if (i + 1 >= args.size()) return failWith("option '--format' needs a value", true);
        value = args[++i];
      } else {
        value = a.substr(9);
      }
      if (value == "text") format = Format::Text;
      else if (value == "csv") format = Format::Csv;
      else if (value == "json") format = Format::Json;
      else return failWith("unknown format '" + value + "' (text, csv or json)", true);
    } else if (a.size() > 1 && a[0] == '-') {
      return failWith("unknown option '" + a + "'", true);
    } else {
      dirs.push_back(a);
    }
  }
  if (dirs.size() != 2) return failWith("two league folders are needed", true);

  std::vector<LeagueValue> first, second;
  std::string error;
  if (!valuesOf(dirs[0], &first, &error) || !valuesOf(dirs[1], &second, &error)) return failWith(error);
  const std::vector<Difference> diffs = differences(first, second);

  std::string out;
  using rinkexport::csvField;
  using rinkexport::jsonString;
  switch (format) {
    case Format::Text:
      for (const Difference& d : diffs)
        out += console::visibleText(d.record() + ": " + d.field() + ": " + d.from + " \u2192 " + d.to) + "\n";
      break;
    case Format::Csv:
      // The record in parts, so that a spreadsheet sorts and joins by the key or the name.
      out = "kind,key,name,field,old,new\r\n";
      for (const Difference& d : diffs)
        out += d.value->kind + "," + d.value->number + "," + csvField(d.value->name) + "," + csvField(d.field()) + "," +
               csvField(d.from) + "," + csvField(d.to) + "\r\n";
      break;
    case Format::Json:
      out = diffs.empty() ? "[]\n" : "[\n";
      for (size_t i = 0; i < diffs.size(); ++i) {
        const Difference& d = diffs[i];
        out += "  {\"record\": " + jsonString(d.record()) + ", \"field\": " + jsonString(d.field()) +
               ", \"old\": " + jsonString(d.from) + ", \"new\": " + jsonString(d.to) + "}" +
               (i + 1 < diffs.size() ? ",\n" : "\n]\n");
      }
      break;
  }
  if (!out.empty() && (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0))
    return failWith("Write error on standard output");
  return diffs.empty() ? EXITSAME : EXITDIFFERENT;
}

}  // namespace rinkdiff
