/*
 * Turns the arguments of rinktool-export into an Options value that runExport() can act on. The
 * option rows only store what they are given, apart from checks on a single value; rules that join
 * several options run after PARSEOPTIONS, so the order on the command line doesn't matter. A
 * result of 0 or more is an exit status that ends the run, and -1 means go on. The list names kept
 * here also serve the messages of column_names.cpp.
 */
#include "export/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/options.h"
#include "stats/columns.h"

namespace rinkexport {

namespace {

// The position is the kind number, which also indexes SORTTABLE, so the order here can't change
// alone.
const char* const KINDNAMES[3] = {"players", "goalies", "teams"};

// Returns false in every case, so that a check can set its message and leave in one statement.
bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// A decimal comma beside a comma delimiter would be read back as two fields by Excel and
// taken for text by the import, so it needs ';' (its default) or tab.
bool checkCsvStyle(Options* o, bool delimiterGiven, std::string* error) {
  // The CSV options are refused for text and JSON, but let through with --columns, which prints
  // the column list and exits before any format is used.
  const bool styled = delimiterGiven || o->csv.decimalComma || o->csv.bom;
  if (styled && o->format != Format::Csv && !o->columns)
    return fail(error, "options '--delimiter', '--decimal-comma' and '--bom' need '--format csv'");
  // This default must come before the comma check below. With --decimal-comma alone the delimiter
  // becomes ';' and passes; only an explicit "--delimiter ," is still a comma there and is
  // refused.
  if (o->csv.decimalComma && !delimiterGiven) o->csv.delimiter = ';';
  if (o->csv.decimalComma && o->csv.delimiter == ',')
    return fail(error, "a decimal comma needs the delimiter ';' or tab, not ','");
  return true;
}

}  // namespace

// The match is exact, so "Teams" is unknown and gives -1.
int16_t kindByName(const std::string& name) {
  for (int16_t k = 0; k < 3; ++k)
    if (name == KINDNAMES[k]) return k;
  return -1;
}

// Takes any number: one outside the three kinds gives "?" instead of reading past the array.
const char* kindName(int16_t kind) { return kind >= 0 && kind < 3 ? KINDNAMES[kind] : "?"; }

namespace {

const char ABOUT[] =
    "Writes a list of the league in the current folder (or DIR) as the editor's W command\n"
    "would, or as CSV or JSON. The game files are only read, never written.\n";

// Describes what the writers and the filter produce, so a change to their columns, number forms or
// operators has to be carried over here.
const char NOTES[] =
    "CSV (RFC 4180, CRLF line ends) and JSON (an object of \"values\" and \"rows\") give\n"
    "every column of the list, named by its text, with the values the rows show:\n"
    "ratings as 5 x r + 25, hands as L or R, the team as its code, the name as \"First\n"
    "Last\"; percentages and averages as decimals (shooting and team percentages 33.4,\n"
    "save percentage 0.334, goals-against average 3.45, penalty minutes per game\n"
    "8.4). Both add the player's key.db offset (\"key\") or the team's record number\n"
    "(\"team_index\"), CSV as the first column after the list's; rinktool-import\n"
    "matches records by it. CSV and JSON also give \"first_name\" and \"last_name\"\n"
    "(players, goalies) or \"team\", the team's code (teams), and \"values\": season,\n"
    "playoffs, season changes or playoffs changes, what the file holds (CSV a column,\n"
    "JSON a field beside \"rows\"). Names are converted from code page 437 to UTF-8;\n"
    "text output keeps the bytes as they are.\n"
    "\n"
    "FILTERS (--where): conditions COLUMN OP VALUE joined by 'and', 'or' and 'not',\n"
    "with parentheses; 'and' binds tighter than 'or'. COLUMN is the column's text as\n"
    "--columns lists it (quoted when it has blanks: \"'games played'>=20\"), 'name',\n"
    "'team', or its header where only one column has it (T is the team). OP is one of\n"
    "= != < <= > >= and ~ (a text holds VALUE, any case). Numbers as the CSV prints\n"
    "them: PCT>=10.5 (shooting), PCT>=0.905 (saves), GAA<2.5, SPD<50 (a rating),\n"
    "+/->=-3 (changes may be negative). VALUE,VALUE,... means any of them: T=ALD,ESG.\n"
    "The values are those the rows show, with --playoffs and --changes. The text\n"
    "output then starts with a line \"Filter: EXPR\".\n";

}  // namespace

// Fills a local copy and assigns *options only at the end, so the caller's value is untouched when
// a status is returned. The sort column and the filter are stored as typed; runExport() checks
// them against the chosen list.
int parseOptions(const std::vector<std::string>& args, Options* options) {
  Options o;
  // Kept as text until all options are read, because the number of pages depends on the list:
  // "--page 3 --list teams" must work although --list comes second.
  std::string pageText;
  bool pageGiven = false;
  bool delimiterGiven = false;
  const PROGRAMTEXT program{"rinktool-export", "rinktool-export [OPTION]...", ABOUT, NOTES,
                            {{EXITOK, "done"},
                             {EXITFILES, "a game file or the output could not be read or written"},
                             {EXITUSAGE, "a bad option or value (an output file the league's own\n"
                                         "      files would be written through is one)"}},
                            {}};
  // Each handler returns an empty text when it accepts the value, otherwise the message for the
  // user. The comma expressions store the value first and then yield that empty text.
  const std::vector<OPTIONROW> rows = {
      {"--dir", 0, "DIR", "read the game files of DIR (default: the current folder)",
       [&](const std::string& v) { return v.empty() ? "option '--dir' needs a folder" : (o.dir = v, ""); }},
      {"--list", 0, "KIND", "players, goalies or teams (default: players)",
       [&](const std::string& v) -> std::string {
         // An unknown name leaves -1 here, so the message has to end the parsing: the checks
         // further down index SORTTABLE with this field.
         o.kind = kindByName(v);
         return o.kind < 0 ? "unknown list '" + v + "' (players, goalies or teams)" : "";
       }},
      {"--page", 0, "N",
       "the page, counted from 1: players and goalies 1 statistics,\n"
       "2 ratings; teams 1 and 2 statistics, 3 ratings (default: 1).\n"
       "CSV and JSON hold the columns of every page; the page decides\n"
       "what text output shows and whether --changes is allowed",
       [&](const std::string& v) { return pageText = v, pageGiven = true, ""; }},
      {"--playoffs", 0, nullptr, "statistics of the play-offs", [&](const std::string&) { return o.playoffs = true, ""; }},
      {"--changes", 0, nullptr,
       "statistics as changes since season.old and teams.old\n"
       "(players page 1, goalies and teams pages 1 and 2)",
       [&](const std::string&) { return o.changes = true, ""; }},
      {"--all", 0, nullptr, "players or goalies of every team", [&](const std::string&) { return o.all = true, ""; }},
      {"--team", 0, "CODE",
       "players or goalies of the team with this code, in any case\n"
       "(default: the first team in name order)",
       [&](const std::string& v) { return v.empty() ? "option '--team' needs a team code" : (o.team = v, ""); }},
      {"--sort", 0, "COLUMN",
       "sort by a column, named by its text (\"goals\", \"percentage of\n"
       "saves\") or by its header where that is unique in the list (\"GP\");\n"
       "default: name (players and goalies by last, then first name)",
       [&](const std::string& v) { return v.empty() ? "option '--sort' needs a column" : (o.sort = v, ""); }},
      {"--desc", 0, nullptr, "descending order (default: ascending); ties in name order, in the same direction (Z to A)",
       [&](const std::string&) { return o.descending = true, ""; }},
      {"--where", 0, "EXPR",
       "only the rows that pass the filter EXPR, conditions on the\n"
       "list's columns: \"P=D and GP>=20\", \"T=ALD,ESG\", \"name~berg\"\n"
       "(see FILTERS below)",
       [&](const std::string& v) { return o.where = v, ""; }},
      {"--format", 0, "FORMAT", "text (the editor's list output, byte for byte), csv or json",
       [&](const std::string& v) -> std::string {
         if (v == "text") o.format = Format::Text;
         else if (v == "csv") o.format = Format::Csv;
         else if (v == "json") o.format = Format::Json;
         else return "unknown format '" + v + "' (text, csv or json)";
         return "";
       }},
      {"--output", 0, "FILE",
       "write to FILE instead of standard output (a regular file or a\n"
       "device; a named pipe is refused)",
       [&](const std::string& v) { return v.empty() ? "option '--output' needs a file name" : (o.output = v, ""); }},
      {"--delimiter", 0, "D", "CSV fields separated by D: ',' (default), ';' or tab",
       [&](const std::string& v) -> std::string {
         // Noted even when the value is the default ',', so that checkCsvStyle() can tell a comma
         // the user asked for from one nobody chose.
         delimiterGiven = true;
         if (v == "," || v == ";") o.csv.delimiter = v[0];
         else if (v == "tab" || v == "\t") o.csv.delimiter = '\t';
         else return "unknown delimiter '" + v + "' (',', ';' or tab)";
         return "";
       }},
      {"--decimal-comma", 0, nullptr,
       "CSV numbers with a decimal comma (16,7); the delimiter is then\n"
       "';' unless --delimiter tab is given",
       [&](const std::string&) { return o.csv.decimalComma = true, ""; }},
      {"--bom", 0, nullptr, "CSV starts with a UTF-8 byte order mark (for Excel)",
       [&](const std::string&) { return o.csv.bom = true, ""; }},
      {"--columns", 0, nullptr, "list the columns of the chosen list and exit",
       [&](const std::string&) { return o.columns = true, ""; }},
  };
  // A status of 0 or more is final, so the checks below see only a command line that was read to
  // its end.
  if (const int status = PARSEOPTIONS(program, rows, args); status >= 0) return status;

  if (std::string error; !checkCsvStyle(&o, delimiterGiven, &error)) return USAGEERROR(error);

  if (o.all && !o.team.empty()) return USAGEERROR("options '--all' and '--team' exclude each other");
  if (pageGiven) {
    const int16_t pages = SORTTABLE[o.kind].PAGECOUNT;
    // strtol sets errno on overflow but doesn't clear it on success, so an older error would
    // otherwise refuse a good page.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(pageText.c_str(), &end, 10);
    // Empty text needs its own test, since strtol then stops at the terminator as it does after a
    // good number. "2x" fails on the rest, a huge number on errno, and 0 or a page past the last
    // on the range.
    if (pageText.empty() || *end != '\0' || errno != 0 || n < 1 || n > pages)
      return USAGEERROR("page '" + pageText + "' out of range: the " + std::string(kindName(o.kind)) +
                        " have pages 1 to " + std::to_string(pages));
    // Pages count from 1 for the user and from 0 in the tables: "--page 2" is stored as 1.
    o.page = static_cast<int16_t>(n - 1);
  }
  // Comes after the page is settled, so that it tests the page given or, without --page, the
  // default one.
  if (o.changes && SORTTABLE[o.kind].CHANGESALLOWED[o.page] == 0) {
    std::vector<int> allowed;
    // The pages named in the message are read from the same table as the check, so the two can't
    // disagree.
    for (int16_t p = 0; p < SORTTABLE[o.kind].PAGECOUNT; ++p)
      if (SORTTABLE[o.kind].CHANGESALLOWED[p]) allowed.push_back(p + 1);
    std::string pages = allowed.size() == 1 ? "page " : "pages ";
    // Joins the numbers as prose: one page gives "page 1", two give "pages 1 and 2", three would
    // give "pages 1, 2 and 3".
    for (size_t i = 0; i < allowed.size(); ++i)
      pages += (i == 0 ? "" : i + 1 == allowed.size() ? " and " : ", ") + std::to_string(allowed[i]);
    return USAGEERROR("page " + std::to_string(o.page + 1) + " of the " + kindName(o.kind) +
                      " shows no changes (--changes works on " + pages + ")");
  }
  *options = o;
  return -1;
}

}  // namespace rinkexport
