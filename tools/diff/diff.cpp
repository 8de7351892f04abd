#include "diff/diff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "console/console.h"
#include "console/options.h"
#include "console/standard_text.h"
#include "console/visible_text.h"
#include "db/journal_restore.h"
#include "db/league_names.h"
#include "db/os_files.h"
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

const char ABOUT[] =
    "Lists every value that differs between the leagues in DIR1 and DIR2, one line per\n"
    "value, \"record: field: old \u2192 new\": each player's stored values (matched by key.db\n"
    "offset) and each team's, as the lists show them; the rosters and lines of each team\n"
    "by player name; the schedule's games. Values the editor computes (points,\n"
    "percentages, averages) follow from those listed and are not listed themselves.\n"
    "The game files are only read.\n";

enum class Format { Text, Csv, Json };

int failWith(const std::string& message) {
  ERRORLINE(console::visibleText(message));
  return EXITERRORS;
}

// Loads the league of dir as the editor's start-up does, takes its values and lets the
// tables go again; the files are only read.
bool valuesOf(const std::string& dir, std::vector<LeagueValue>* out, std::string* error) {
  HeldFolder start;  // the folder the tool was started in, which the next folder is named from
  if (!start.ok()) return *error = std::string("Couldn't open the current folder: ") + std::strerror(errno), false;
  if (!CHANGEFOLDER(dir)) return *error = "Couldn't open folder '" + dir + "': " + std::strerror(errno), false;
  CLEARSCREEN(0);
  const bool ok = STARTUP(error) == 0;
  if (!ok) *error = dir + ": " + STARTUPFAILURE(*error);
  if (ok && JOURNALWAITING())
    ERRORLINE("note: '" + console::visibleText(dir) + "' has unsaved edits of the editor in a journal ('" +
              JOURNALNAME + "'); these are the files as last saved");
  if (const std::string waiting = ok ? PENDINGSAVENOTICE() : std::string(); !waiting.empty())
    ERRORLINE("note: " + console::visibleText(dir) + ": " + console::visibleText(waiting));
  if (ok) {
    PREPARELISTS();
    *out = leagueValues();
  }
  RELEASETABLES();
  if (!start.back() && ok)
    return *error = std::string("Couldn't return to the current folder: ") + std::strerror(errno), false;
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
  const PROGRAMTEXT program{
      PROGRAM, "rinktool-diff [--format text|csv|json] DIR1 DIR2", ABOUT, "",
      {{EXITSAME, "the leagues are equal"},
       {EXITDIFFERENT, "they differ"},
       {EXITERRORS, "an error: a bad command line, or a league that cannot be read"}},
      [&](const std::string& dir) { return dirs.push_back(dir), ""; }};
  const std::vector<OPTIONROW> rows = {
      {"--format", 0, "FORMAT", "text (default), csv (kind,key,name,field,old,new: the record\n"
       "as player or team, its key.db offset or team index, its\n"
       "name) or json",
       [&](const std::string& v) -> std::string {
         if (v == "text") format = Format::Text;
         else if (v == "csv") format = Format::Csv;
         else if (v == "json") format = Format::Json;
         else return "unknown format '" + v + "' (text, csv or json)";
         return "";
       }},
  };
  if (const int status = PARSEOPTIONS(program, rows, args); status >= 0) return status;
  if (dirs.size() != 2) return USAGEERROR("two league folders are needed");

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
  // Names and arrows in UTF-8, shown as such on any console; a file or a pipe gets the
  // bytes as they are, CRLF only where the format has it.
  BINARYSTANDARDOUTPUT();
  if (!WRITETEXT(stdout, out) || std::fflush(stdout) != 0)
    return failWith("Write error on standard output");
  return diffs.empty() ? EXITSAME : EXITDIFFERENT;
}

}  // namespace rinkdiff
