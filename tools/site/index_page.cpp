#include "site/index_page.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "export/column_values.h"
#include "export/writers.h"
#include "site/charts.h"
#include "site/html.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinksite {

int leaderMinimum(bool goalies, int mostTeamGames, int qualify) {
  if (qualify >= 0) return qualify;
  if (!goalies) return 1;
  return std::max(1, (std::max(0, mostTeamGames) + 2) / 3);
}

namespace {

constexpr int LEADERROWS = 10;

// One board of leaders: the list it is the head of, by which column, which way.
struct Board {
  int16_t kind;
  int16_t column;
  const char* sortArgument;  // as rinktool-export --sort takes it (checked by the tests)
  bool descending;
  const char* title;
};
const Board BOARDS[] = {
    {KINDPLAYERS, PLAYERCOLPOINTS, "points", true, "Points"},
    {KINDPLAYERS, PLAYERCOLGOALS, "goals", true, "Goals"},
    {KINDPLAYERS, PLAYERCOLASSISTS, "assists", true, "Assists"},
    {KINDPLAYERS, PLAYERCOLPLUSMINUS, "plus/minus", true, "Plus/minus"},
    // Fewer goals against is better: the list ascending.
    {KINDGOALIES, GOALIECOLGOALSAGAINSTAVERAGE, "GAA", false, "Goals-against average"},
    {KINDGOALIES, GOALIECOLPERCENTAGEOFSAVES, "PCT", true, "Save percentage"},
};

// Builds a list as rinktool-export does for --list KIND --page 1 [--all] --sort COLUMN
// [--desc] with the site's --playoffs and --changes: the same state, the same sort code.
void buildSorted(int16_t kind, int16_t sortType, bool descending, bool playoffs, bool changes) {
  SORTCNT = kind;
  COLUMNCNT = 0;
  SORTTYPE = sortType;
  SORTMODE = descending ? 0 : 1;
  PLAYERCURSORX = SORTTABLE[kind].SAVEDCURSORX;
  FLAG = 0;
  if (playoffs) FLAG |= FLAGPLAYOFFS;
  if (changes) FLAG |= FLAGCHANGES;
  if (kind != KINDTEAMS) FLAG |= FLAGALL;
  SELECTCOLUMNTABLES();
  SCREENLINES = 21;
  MAKEPLAYERLIST(0);
}

int numberOf(int16_t kind, int16_t column, const LISTENTRY& e) {
  return rinkexport::columnValue(kind, column, e).number;
}

std::string headerCell(int16_t kind, int16_t column) {
  const LISTKIND& k = SORTTABLE[kind];
  return "<th scope=\"col\" data-column=\"" + escapeHtml(k.TEXTS[column]) + "\" title=\"" +
         escapeHtml(k.TEXTS[column]) + "\">" + leagueText(COLUMNHEADER(kind, column)) + "</th>";
}

// A cell as the list pages write it; a team's name, or a player's team code, links to the
// team's page with the value as the link's text.
std::string cell(int16_t kind, int16_t column, const LISTENTRY& e) {
  const rinkexport::CellValue v = rinkexport::columnValue(kind, column, e);
  if (!v.isText) return "<td class=\"num\">" + rinkexport::decimal(v.number, v.decimals) + "</td>";
  if (kind == KINDTEAMS && column == TEAMCOLNAME) return "<td>" + teamLink(static_cast<int16_t>(e.RECORD)) + "</td>";
  if (SORTTABLE[kind].COLUMNS[column].SOURCE == SOURCEPLAYERTEAM) {
    const int16_t team = KEYTABLE[e.RECORD + PLAYERTEAM];
    return "<td><a href=\"" + escapeHtml(teamPageFile(team)) + "\">" + leagueText(v.text) + "</a></td>";
  }
  return "<td>" + leagueText(v.text) + "</td>";
}

// A table of kind's list: its export arguments, the filter it keeps to (the site's, and
// `also`) and further attributes.
std::string tableOpen(int16_t kind, const std::string& exportArguments, const std::string& also, const char* extra) {
  return filterNote(kind) + "<div class=\"table-box\">\n<table data-export=\"" + escapeHtml(exportArguments) + "\"" +
         whereAttribute(kind, also) + extra + ">\n";
}

// The standings: the teams' first page by points, most first, then the list's tie rule.
// Gives the most games any team has played.
std::string standings(bool playoffs, bool changes, int* mostTeamGames) {
  buildSorted(KINDTEAMS, TEAMCOLPOINTS, true, playoffs, changes);
  std::vector<int16_t> columns;
  for (int16_t c = 0; c < COLUMNROWS(KINDTEAMS); ++c)
    if (SORTTABLE[KINDTEAMS].REGULARCOLUMNS[c].PAGE == 0) columns.push_back(c);
  std::string out = "<section class=\"standings\">\n<h2>Standings</h2>\n<p class=\"values\">" +
                    escapeHtml(rinkexport::VALUESNAME()) + "</p>\n" +
                    tableOpen(KINDTEAMS, "--list teams --page 1 --sort points --desc", "", "") + "<thead>\n<tr>";
  for (int16_t c : columns) out += headerCell(KINDTEAMS, c);
  out += "</tr>\n</thead>\n<tbody>\n";
  std::vector<StandingsBar> bars;
  *mostTeamGames = 0;
  for (int16_t i = 0; i < PLAYERLISTLINES; ++i) {
    const LISTENTRY& e = PLAYERITABLE[i];
    out += "<tr>";
    for (int16_t c : columns) out += cell(KINDTEAMS, c, e);
    out += "</tr>\n";
    // The chart's names are plain text: the links are the table's.
    bars.push_back({leagueText(TEAMNAME(static_cast<int16_t>(e.RECORD), TEAMNAMECHARACTERS)),
                    numberOf(KINDTEAMS, TEAMCOLPOINTS, e), numberOf(KINDTEAMS, TEAMCOLGOALDIFFERENCE, e)});
  }
  // Over every team, whether or not a filter of the site keeps it in the table.
  for (int16_t t = 0; t < MAXTEAMS; ++t)
    *mostTeamGames = std::max(*mostTeamGames, numberOf(KINDTEAMS, TEAMCOLGAMESPLAYED, LISTENTRY{static_cast<uint16_t>(t), 0}));
  out += "</tbody>\n</table>\n</div>\n" + standingsChart(bars) + "</section>\n";
  return out;
}

std::string gamesText(int n) { return std::to_string(n) + (n == 1 ? " game" : " games"); }

// What qualifies, as said under a board.
std::string ruleText(bool goalies, int minimum, int mostTeamGames, int qualify) {
  const std::string who = goalies ? "Goalies" : "Skaters";
  if (minimum <= 0) return who + " with any number of games played (no minimum)";
  std::string rule = who + " with at least " + gamesText(minimum) + " played";
  if (qualify >= 0) return rule + " (the minimum set for this site)";
  if (goalies)
    rule += " (a third of the " + gamesText(mostTeamGames) + " of the team that has played the most, rounded up" +
            (mostTeamGames < 1 ? ", and at least 1" : "") + ")";
  return rule;
}

std::string board(const Board& b, bool playoffs, bool changes, int minimum, const std::string& rule) {
  buildSorted(b.kind, b.column, b.descending, playoffs, changes);
  const bool goalies = b.kind == KINDGOALIES;
  const int16_t gp = goalies ? int16_t{GOALIECOLGAMESPLAYED} : int16_t{PLAYERCOLGAMESPLAYED};
  std::vector<LISTENTRY> qualified;
  for (int16_t i = 0; i < PLAYERLISTLINES; ++i)
    if (minimum <= 0 || numberOf(b.kind, gp, PLAYERITABLE[i]) >= minimum) qualified.push_back(PLAYERITABLE[i]);

  const std::string player = goalies ? "goalie" : "skater";
  std::string out = "<section class=\"leaders\">\n<h3>" + escapeHtml(b.title) + "</h3>\n";
  // An empty board under a filter is empty by the filter, which it says, as the tables do.
  if (qualified.empty())
    return out + filterNote(b.kind) + "<p class=\"empty\">No " + player +
           (LISTFILTERON() && LISTFILTERERROR(b.kind).empty() ? " passes the filter and qualifies. " : " qualifies. ") +
           escapeHtml(rule) + ".</p>\n</section>\n";

  std::string arguments = std::string("--list ") + (goalies ? "goalies" : "players") +
                          " --page 1 --all --sort " + b.sortArgument + (b.descending ? " --desc" : "");
  const std::string qualifying = minimum > 0 ? "GP>=" + std::to_string(minimum) : "";
  const int16_t columns[] = {goalies ? int16_t{GOALIECOLTEAM} : int16_t{PLAYERCOLTEAM},
                             goalies ? int16_t{GOALIECOLNAME} : int16_t{PLAYERCOLNAME}, gp, b.column};
  out += tableOpen(b.kind, arguments, qualifying, " data-rows=\"10\"") + "<thead>\n<tr>";
  for (int16_t c : columns) out += headerCell(b.kind, c);
  out += "</tr>\n</thead>\n<tbody>\n";
  const size_t shown = std::min<size_t>(qualified.size(), LEADERROWS);
  for (size_t i = 0; i < shown; ++i) {
    out += "<tr>";
    for (int16_t c : columns) out += cell(b.kind, c, qualified[i]);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n<p class=\"rule\">" + escapeHtml(rule) + "; the first " +
         std::to_string(LEADERROWS) + " in the list's order (equal values in its order of names).";
  // Ties at the last place: the list's order decides who is shown; the others are counted.
  if (qualified.size() > shown) {
    const int last = numberOf(b.kind, b.column, qualified[shown - 1]);
    size_t tied = 0;
    for (size_t i = shown; i < qualified.size() && numberOf(b.kind, b.column, qualified[i]) == last; ++i) ++tied;
    if (tied > 0) {
      const rinkexport::CellValue v = rinkexport::columnValue(b.kind, b.column, qualified[shown - 1]);
      out += " " + std::to_string(tied) + " more " + player + (tied == 1 ? " ties" : "s tie") + " with the " +
             std::to_string(LEADERROWS) + "th at " + rinkexport::decimal(v.number, v.decimals) + ".";
    }
  }
  return out + "</p>\n</section>\n";
}

}  // namespace

std::string indexPage(bool playoffs, bool changes, int qualify, const std::string& siteTitle) {
  std::string out = pageStart(siteTitle, "Standings and leaders", "index.html");
  int mostTeamGames = 0;
  out += standings(playoffs, changes, &mostTeamGames);
  out += "<section class=\"leaders-all\">\n<h2>League leaders</h2>\n";
  for (const Board& b : BOARDS) {
    const bool goalies = b.kind == KINDGOALIES;
    const int minimum = leaderMinimum(goalies, mostTeamGames, qualify);
    out += board(b, playoffs, changes, minimum, ruleText(goalies, minimum, mostTeamGames, qualify));
  }
  out += "</section>\n";
  return out + pageEnd();
}

}  // namespace rinksite
