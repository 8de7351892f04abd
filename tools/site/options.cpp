/*
 * Turns the command line into an Options value, or ends the run early with an exit status. A table
 * of rows pairs each option with its help text and a small function that checks the value and
 * stores it in a local Options. PARSEOPTIONS works through the arguments with that table, and the
 * caller's struct is filled in just before the return that lets runSite go on.
 */
#include "site/options.h"

namespace rinksite {

namespace {

const char ABOUT[] =
    "Writes the lists of the league in the current folder (or DIR) as a static web site\n"
    "into the folder OUT (made if missing): index.html (standings and league leaders),\n"
    "players.html, goalies.html, teams.html, team-CODE.html for each team,\n"
    "schedule.html and style.css. The game files are only read, never written.\n";

// The lines on temporary names and on other files in OUT describe what writeSite does, so a change
// there has to be told here too.
const char NOTES[] =
    "Every value is the one the editor's list shows, as rinktool-export writes it; names\n"
    "are converted from code page 437 to UTF-8 and every text is HTML-escaped. The pages\n"
    "are written under temporary names and renamed into place once all are written;\n"
    "other files in OUT are left alone.\n"
    "\n"
    "--where takes the filter of rinktool-export --where (see rinktool-export --help):\n"
    "every table of a list the filter fits shows only the rows that pass, and says so;\n"
    "the others are shown whole with the reason. The leaders are then the leaders of\n"
    "the filtered rows, e.g. --where \"P=D\" for the defensemen's board.\n";

}  // namespace

int parseOptions(const std::vector<std::string>& args, Options* options) {
  Options o;
  const PROGRAMTEXT program{"rinktool-site", "rinktool-site [OPTION]... --output OUT", ABOUT, NOTES,
                            {{EXITOK, "done"},
                             {EXITFILES, "a game file could not be read, a save is waiting, or the site\n"
                                         "      could not be written"},
                             {EXITUSAGE, "a bad option or value (an output folder through which the\n"
                                         "      league's own files would be written is one)"}},
                            {}};
  // The functions hold `o` by reference and are used only while this call runs. A null in the
  // third field marks a switch, whose function ignores its argument.
  const std::vector<OPTIONROW> rows = {
      {"--dir", 0, "DIR", "read the game files of DIR (default: the current folder)",
       [&](const std::string& v) { return v.empty() ? "option '--dir' needs a folder" : (o.dir = v, ""); }},
      {"--output", 'o', "OUT", "write the site into the folder OUT (required; made if missing)",
       [&](const std::string& v) { return v.empty() ? "option '--output' needs a folder" : (o.output = v, ""); }},
      {"--playoffs", 0, nullptr, "statistics of the play-offs", [&](const std::string&) { return o.playoffs = true, ""; }},
      {"--changes", 0, nullptr,
       "statistics as changes since season.old and teams.old (on the\n"
       "pages the editor shows changes on)",
       [&](const std::string&) { return o.changes = true, ""; }},
      {"--title", 0, "TEXT", "the site's heading (default: the league's folder name)",
       [&](const std::string& v) { return o.title = v, ""; }},
      {"--where", 0, "EXPR", "only the rows that pass the filter EXPR (e.g. \"P=D and GP>=20\")",
       [&](const std::string& v) { return o.where = v, ""; }},
      {"--qualify", 0, "N",
       "the least games played of a league leader (default: skaters 1,\n"
       "goalies a third of the most games of a team, rounded up)",
       [&](const std::string& v) {
         // Digits alone, at most four, keep std::stoi from throwing or overflowing: "0020" gives
         // 20, "10000" is refused. A sign is refused too, so the -1 of the default rule can't be
         // typed, while "0" stays a real value.
         return v.empty() || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos
                    ? "option '--qualify' needs a number of games from 0 to 9999"
                    : (o.qualify = std::stoi(v), "");
       }},
  };
  if (const int status = PARSEOPTIONS(program, rows, args); status >= 0) return status;
  // Checked after PARSEOPTIONS so that --help alone is answered without asking for a folder.
  if (o.output.empty()) return USAGEERROR("no output folder (--output OUT)");
  *options = o;
  return -1;
}

}  // namespace rinksite
