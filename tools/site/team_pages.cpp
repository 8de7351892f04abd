/*
 * Builds the HTML page of one team, or of each listed team, from the league tables in memory.
 * teamPage and teamPages both go through teamPageWith, which joins the ratings chart, the player
 * and goalie tables, the lines and the games in page order. The list parts work in two steps:
 * buildList prepares a list, then listTable or teamRatingsChart renders it, so each build must
 * come right before its reader.
 */
#include "site/team_pages.h"

#include <cctype>
#include <cstring>

#include "console/cp437.h"
#include "db/names.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "export/team_code.h"
#include "export/writers.h"
#include "lines/line_editor.h"
#include "lines/line_tables.h"
#include "schedule/schedule_layout.h"
#include "site/charts.h"
#include "site/html.h"
#include "site/list_pages.h"
#include "site/schedule_page.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinksite {

namespace {

// Strips blanks only, at both ends; a text of nothing but blanks becomes empty.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// A line's label without its number: "Forward line 1" -> "Forward line".
std::string stem(const std::string& label) {
  size_t end = label.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(label[end - 1]))) --end;
  // A label without a number comes back unchanged, which lineSets uses to tell numbered lines from
  // single ones.
  return end == label.size() ? label : trimmed(label.substr(0, end));
}

// Builds and renders one list page at a time. Pages count from 0 here but from 1 in the export's
// arguments, so page 0 gives "--list players --page 1 --team CODE". An empty code gives empty
// arguments.
std::string playerTables(int16_t kind, int16_t team, bool playoffs, bool changes, const std::string& code) {
  static const char* const KINDS[2] = {"players", "goalies"};
  std::string out;
  for (int16_t page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
    buildList(kind, page, playoffs, changes, team);
    out += listTable(kind, page,
                     code.empty() ? std::string()
                                  : std::string("--list ") + KINDS[kind] + " --page " + std::to_string(page + 1) +
                                        " --team " + code);
  }
  return out;
}

// A line cell as the line editor shows it, with the name of who stands there.
std::string lineCell(const uint8_t* record, int slot) {
  const LINECELL cell = LINECELLOF(record, record[LINEBLOCK + slot]);
  if (cell.BROKEN) return "<td class=\"broken\" title=\"no rostered player\">" + escapeHtml(trimmed(cell.TEXT)) + "</td>";
  // Tested before the cast below, which would turn -1 into player 65535.
  if (cell.PLAYER < 0) return "<td class=\"empty\">" + escapeHtml(trimmed(cell.TEXT)) + "</td>";
  return "<td>" + leagueText(trimmed(cell.TEXT)) + " " + leagueText(PLAYERNAME(static_cast<uint16_t>(cell.PLAYER))) +
         "</td>";
}

std::string linesSection(int16_t team) {
  const uint8_t* record = TEAMRECORD(TEAMTABLE, team);
  std::string out = "<section>\n<h2>Lines</h2>\n";
  for (const LineSet& set : lineSets()) {
    // The line with the most positions sets the column count; a line of 2 in a set with one of 3
    // gets an empty third cell, so the rows stay even.
    int positions = 0;
    for (int line : set.lines)
      if (LINELABEL(line)[LINEPOSITIONS] > positions) positions = LINELABEL(line)[LINEPOSITIONS];
    out += "<h3>" + escapeHtml(set.title) + "</h3>\n<div class=\"table-box\">\n<table class=\"lines\">\n<thead>\n<tr>"
           "<th scope=\"col\">Line</th>";
    for (int p = 1; p <= positions; ++p) out += "<th scope=\"col\">" + std::to_string(p) + "</th>";
    out += "</tr>\n</thead>\n<tbody>\n";
    for (int line : set.lines) {
      out += "<tr><th scope=\"row\">" + escapeHtml(LINETEXT1[line]) + "</th>";
      const int first = LINEFIRSTSLOT(line), count = LINELABEL(line)[LINEPOSITIONS];
      for (int p = 0; p < positions; ++p) out += p < count ? lineCell(record, first + p) : "<td></td>";
      out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
  }
  return out + "</section>\n";
}

// The team named first in a game record is taken as the home side, as the schedule lists
// each game "home - away".
std::string gamesSection(int16_t team, const std::vector<SeasonDate>& dates) {
  std::string out = "<section>\n<h2>Games</h2>\n<div class=\"table-box\">\n<table class=\"games\">\n<thead>\n<tr>"
                    "<th scope=\"col\">Date</th><th scope=\"col\">Home or away</th><th scope=\"col\">Opponent</th>"
                    "<th scope=\"col\">Result</th></tr>\n</thead>\n<tbody>\n";
  for (const SeasonDate& d : dates)
    for (const uint8_t* g : d.games) {
      const bool home = g[FIRSTTEAM] == team;
      if (!home && g[SECONDTEAM] != team) continue;
      std::string result;
      // A game without a result keeps an empty cell, so that its score bytes are not shown as a
      // tie.
      if (!gameResult(g).empty()) {
        // The page's team comes first: a 2 to 5 game reads "5 – 2 W" on the away side's page.
        const int ours = home ? g[FIRSTSCORE] : g[SECONDSCORE], theirs = home ? g[SECONDSCORE] : g[FIRSTSCORE];
        result = std::to_string(ours) + " \xE2\x80\x93 " + std::to_string(theirs) +
                 (ours > theirs ? " W" : ours < theirs ? " L" : " T");
      }
      out += "<tr><td><a href=\"schedule.html#" + dateAnchor(d) + "\">" + escapeHtml(dateText(d)) + "</a></td><td>" +
             (home ? "home" : "away") + "</td><td>" + gameTeam(home ? g[SECONDTEAM] : g[FIRSTTEAM]) +
             "</td><td class=\"num\">" + result + "</td></tr>\n";
    }
  return out + "</tbody>\n</table>\n</div>\n</section>\n";
}

std::string teamPageWith(int16_t team, bool playoffs, bool changes, const std::string& siteTitle,
                         const std::vector<SeasonDate>& dates) {
  const std::string file = teamPageFile(team);
  std::string out = pageStart(siteTitle, console::cp437ToUtf8(TEAMNAME(team, TEAMNAMECHARACTERS)), file.c_str());
  const std::string code = exportTeamCode(team);
  if (code.empty())
    out += "<p class=\"note\">The export cannot name this team by its code: its tables carry no export "
           "arguments.</p>\n";
  // The team's ratings beside the league average, read as the teams list's ratings page
  // shows them.
  buildList(KINDTEAMS, 2, playoffs, changes);
  // Has to come before playerTables, which builds other lists.
  out += teamRatingsChart(team);
  out += "<h2>Skaters</h2>\n" + playerTables(KINDPLAYERS, team, playoffs, changes, code);
  out += "<h2>Goalies</h2>\n" + playerTables(KINDGOALIES, team, playoffs, changes, code);
  out += linesSection(team);
  out += gamesSection(team, dates);
  return out + pageEnd();
}

}  // namespace

std::string exportTeamCode(int16_t team) {
  const std::string code = rinkexport::teamCode(team);
  if (code.empty() || code.front() == '-') return "";
  // Bytes from 128 up fail either way: they are negative where char is signed, and above '~' where
  // it is not.
  for (char c : code)
    if (c <= ' ' || c > '~') return "";
  std::string error;
  const int position = rinkexport::findTeam(code, &error);
  // findTeam gives a position in TEAMITABLE, not a record number, so the record found there is
  // compared with team. The sign is checked first, as a negative position must not index the
  // table.
  return position >= 0 && TEAMITABLE[position].RECORD == static_cast<uint16_t>(team) ? code : "";
}

std::vector<LineSet> lineSets() {
  std::vector<LineSet> sets;
  for (int line = 0; line < LINECOUNT; ++line) {
    const std::string s = stem(LINETEXT1[line]);
    // Only neighbouring lines are joined: each is compared with the first line of the latest set,
    // so an equal stem further on would open a new set.
    if (sets.empty() || stem(LINETEXT1[sets.back().lines.front()]) != s) {
      const bool numbered = s != LINETEXT1[line];
      sets.push_back({numbered && s.size() >= 4 && s.compare(s.size() - 4, 4, "line") == 0 ? s + "s" : s, {}});
    }
    sets.back().lines.push_back(line);
  }
  return sets;
}

std::string teamPage(int16_t team, bool playoffs, bool changes, const std::string& siteTitle) {
  return teamPageWith(team, playoffs, changes, siteTitle, seasonDates());
}

std::vector<SiteFile> teamPages(bool playoffs, bool changes, const std::string& siteTitle) {
  // Read once and shared by all the pages, where teamPage reads the dates anew on each call.
  const std::vector<SeasonDate> dates = seasonDates();
  std::vector<SiteFile> files;
  for (int16_t i = 0; i < TEAMLISTLINES; ++i) {
    // The loop runs over list positions, while the page functions take the record number.
    const int16_t team = static_cast<int16_t>(TEAMITABLE[i].RECORD);
    files.push_back({teamPageFile(team), teamPageWith(team, playoffs, changes, siteTitle, dates)});
  }
  return files;
}

}  // namespace rinksite
