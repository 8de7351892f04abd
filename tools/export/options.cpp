#include "export/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "stats/columns.h"

namespace rinkexport {

const char VERSIONTEXT[] = "rinktool-export 1.0.0\n";

const char HELPTEXT[] =
    "Usage: rinktool-export [OPTION]...\n"
    "Writes a list of the league in the current folder (or DIR) as the editor's W command\n"
    "would, or as CSV or JSON. The game files are only read, never written.\n"
    "\n"
    "  --dir DIR          read the game files of DIR (default: the current folder)\n"
    "  --list KIND        players, goalies or teams (default: players)\n"
    "  --page N           the page, counted from 1: players and goalies 1 statistics,\n"
    "                     2 ratings; teams 1 and 2 statistics, 3 ratings (default: 1).\n"
    "                     CSV and JSON hold the columns of every page; the page decides\n"
    "                     what text output shows and whether --changes is allowed\n"
    "  --playoffs         statistics of the play-offs\n"
    "  --changes          statistics as changes since season.old and teams.old\n"
    "                     (players page 1, goalies and teams pages 1 and 2)\n"
    "  --all              players or goalies of every team\n"
    "  --team CODE        players or goalies of the team with this code, in any case\n"
    "                     (default: the first team in name order)\n"
    "  --sort COLUMN      sort by a column, named by its text (\"goals\", \"percentage of\n"
    "                     saves\") or by its header where that is unique in the list (\"GP\");\n"
    "                     default: name (players and goalies by last, then first name)\n"
    "  --desc             descending order (default: ascending); ties stay in name order\n"
    "  --format FORMAT    text (the editor's list output, byte for byte), csv or json\n"
    "  --output FILE      write to FILE instead of standard output (a regular file or a\n"
    "                     device; a named pipe is refused)\n"
    "  --delimiter D      CSV fields separated by D: ',' (default), ';' or tab\n"
    "  --decimal-comma    CSV numbers with a decimal comma (16,7); the delimiter is then\n"
    "                     ';' unless --delimiter tab is given\n"
    "  --bom              CSV starts with a UTF-8 byte order mark (for Excel)\n"
    "  --columns          list the columns of the chosen list and exit\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "CSV (RFC 4180, CRLF line ends) and JSON (an array of objects) give every column of\n"
    "the list, named by its text, with the values the rows show: ratings as 5 x r + 25,\n"
    "hands as L or R, the team as its code, the name as \"First Last\"; percentages and\n"
    "averages as decimals (shooting and team percentages 33.4, save percentage 0.334,\n"
    "goals-against average 3.45, penalty minutes per game 8.4). Both add the player's\n"
    "key.db offset (\"key\") or the team's record number (\"team_index\"), CSV as the\n"
    "first column after the list's; rinktool-import matches records by it. CSV and JSON\n"
    "also give \"first_name\" and \"last_name\" (players, goalies) or \"team\", the team's\n"
    "code (teams), and \"values\": season, playoffs, season changes or playoffs changes,\n"
    "what the file holds (CSV a column, JSON a field beside \"rows\"). Names are\n"
    "converted from code page 437 to UTF-8; text output keeps the bytes as they are.\n"
    "\n"
    "Exit status: 0 done, 1 a game file or the output could not be read or written,\n"
    "2 a bad option or value.\n";

namespace {

const char* const KINDNAMES[3] = {"players", "goalies", "teams"};

bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// The CSV layout options: true when name is one of them (*error set when its value is bad).
bool csvOption(const std::string& name, const std::string& value, Options* o, bool* delimiterGiven,
               std::string* error) {
  if (name == "--delimiter") {
    if (value == "," || value == ";") o->csv.delimiter = value[0];
    else if (value == "tab" || value == "\t") o->csv.delimiter = '\t';
    else *error = "unknown delimiter '" + value + "' (',', ';' or tab)";
    *delimiterGiven = true;
  } else if (name == "--decimal-comma") {
    o->csv.decimalComma = true;
  } else if (name == "--bom") {
    o->csv.bom = true;
  } else {
    return false;
  }
  return true;
}

// A decimal comma beside a comma delimiter would be read back as two fields by Excel and
// taken for text by the import, so it needs ';' (its default) or tab.
bool checkCsvStyle(Options* o, bool delimiterGiven, std::string* error) {
  const bool styled = delimiterGiven || o->csv.decimalComma || o->csv.bom;
  if (styled && o->format != Format::Csv && !o->help && !o->version && !o->columns)
    return fail(error, "options '--delimiter', '--decimal-comma' and '--bom' need '--format csv'");
  if (o->csv.decimalComma && !delimiterGiven) o->csv.delimiter = ';';
  if (o->csv.decimalComma && o->csv.delimiter == ',')
    return fail(error, "a decimal comma needs the delimiter ';' or tab, not ','");
  return true;
}

}  // namespace

int16_t kindByName(const std::string& name) {
  for (int16_t k = 0; k < 3; ++k)
    if (name == KINDNAMES[k]) return k;
  return -1;
}

const char* kindName(int16_t kind) { return kind >= 0 && kind < 3 ? KINDNAMES[kind] : "?"; }

bool parseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  Options o;
  std::string pageText;
  bool pageGiven = false;
  bool delimiterGiven = false;
  error->clear();
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    if (name.rfind("--", 0) == 0) {
      const size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        hasValue = true;
      }
    }
    const bool takesValue = name == "--dir" || name == "--list" || name == "--page" ||
                            name == "--team" || name == "--sort" || name == "--format" ||
                            name == "--output" || name == "--delimiter";
    if (takesValue && !hasValue) {
      if (i + 1 >= args.size()) return fail(error, "option '" + name + "' needs a value");
      value = args[++i];
    } else if (!takesValue && hasValue) {
      return fail(error, "option '" + name + "' takes no value");
    }

    if (name == "--dir") {
      if (value.empty()) return fail(error, "option '--dir' needs a folder");
      o.dir = value;
    } else if (name == "--list") {
      o.kind = kindByName(value);
      if (o.kind < 0) return fail(error, "unknown list '" + value + "' (players, goalies or teams)");
    } else if (name == "--page") {
      pageText = value;
      pageGiven = true;
    } else if (name == "--team") {
      if (value.empty()) return fail(error, "option '--team' needs a team code");
      o.team = value;
    } else if (name == "--sort") {
      if (value.empty()) return fail(error, "option '--sort' needs a column");
      o.sort = value;
    } else if (name == "--format") {
      if (value == "text") o.format = Format::Text;
      else if (value == "csv") o.format = Format::Csv;
      else if (value == "json") o.format = Format::Json;
      else return fail(error, "unknown format '" + value + "' (text, csv or json)");
    } else if (name == "--output") {
      if (value.empty()) return fail(error, "option '--output' needs a file name");
      o.output = value;
    } else if (name == "--playoffs") {
      o.playoffs = true;
    } else if (name == "--changes") {
      o.changes = true;
    } else if (name == "--all") {
      o.all = true;
    } else if (name == "--desc") {
      o.descending = true;
    } else if (name == "--columns") {
      o.columns = true;
    } else if (csvOption(name, value, &o, &delimiterGiven, error)) {
      if (!error->empty()) return false;
    } else if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else if (name.rfind("-", 0) == 0) {
      return fail(error, "unknown option '" + name + "'");
    } else {
      return fail(error, "unexpected argument '" + name + "'");
    }
  }

  if (!checkCsvStyle(&o, delimiterGiven, error)) return false;
  if (o.all && !o.team.empty()) return fail(error, "options '--all' and '--team' exclude each other");
  if (pageGiven) {
    const int16_t pages = SORTTABLE[o.kind].PAGECOUNT;
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(pageText.c_str(), &end, 10);
    if (pageText.empty() || *end != '\0' || errno != 0 || n < 1 || n > pages)
      return fail(error, "page '" + pageText + "' out of range: the " +
                             std::string(kindName(o.kind)) + " have pages 1 to " +
                             std::to_string(pages));
    o.page = static_cast<int16_t>(n - 1);
  }
  if (o.changes && SORTTABLE[o.kind].CHANGESALLOWED[o.page] == 0) {
    std::vector<int> allowed;
    for (int16_t p = 0; p < SORTTABLE[o.kind].PAGECOUNT; ++p)
      if (SORTTABLE[o.kind].CHANGESALLOWED[p]) allowed.push_back(p + 1);
    std::string pages = allowed.size() == 1 ? "page " : "pages ";
    for (size_t i = 0; i < allowed.size(); ++i)
      pages += (i == 0 ? "" : i + 1 == allowed.size() ? " and " : ", ") + std::to_string(allowed[i]);
    return fail(error, "page " + std::to_string(o.page + 1) + " of the " + kindName(o.kind) +
                           " shows no changes (--changes works on " + pages + ")");
  }
  *options = o;
  return true;
}

}  // namespace rinkexport
