#include "site/list_pages.h"

#include <vector>

#include "console/console.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "export/column_values.h"
#include "export/writers.h"
#include "site/html.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinksite {

namespace {

const char* const FILES[3] = {"players.html", "goalies.html", "teams.html"};
const char* const TITLES[3] = {"Players", "Goalies", "Teams"};

// The columns of a page: the player's team, position, number and name (or the team's name)
// begin every page so that a row can be read without another table; then the page's own.
std::vector<int16_t> pageColumns(int16_t kind, int16_t page) {
  std::vector<int16_t> columns;
  const LISTKIND& k = SORTTABLE[kind];
  auto identity = [&](const SORTCOLUMN& d) {
    return d.PAGE == 0 && (d.VALUETYPE == TYPETEXT || d.SOURCE == SOURCEKEY || d.SOURCE == SOURCENAME);
  };
  for (int16_t c = 0; c < COLUMNROWS(kind); ++c)
    if (page != 0 && identity(k.REGULARCOLUMNS[c])) columns.push_back(c);
  for (int16_t c = 0; c < COLUMNROWS(kind); ++c)
    if (k.REGULARCOLUMNS[c].PAGE == page) columns.push_back(c);
  return columns;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The rinktool-export arguments that write this table's rows in this order (with the site's
// own --playoffs and --changes): the browser tests compare the two cell by cell.
std::string exportArguments(int16_t kind, int16_t page) {
  static const char* const KINDS[3] = {"players", "goalies", "teams"};
  return std::string("--list ") + KINDS[kind] + " --page " + std::to_string(page + 1) + (kind == KINDTEAMS ? "" : " --all");
}

// The cell of a team's name (teams) or code (players, goalies) as a link to its page; a
// team byte that names no listed team has no page and stays text.
std::string teamCell(const std::string& text, int team) {
  if (team < 0 || team >= TEAMLISTLINES) return leagueText(text);
  return "<a href=\"" + escapeHtml(teamPageFile(static_cast<int16_t>(team))) + "\">" + leagueText(text) + "</a>";
}

// The team a cell names, or -1 for a cell of any other column.
int teamOfCell(int16_t kind, const SORTCOLUMN& d, const LISTENTRY& e) {
  if (kind == KINDTEAMS) return d.VALUETYPE == TYPETEXT ? e.RECORD : -1;
  return d.SOURCE == SOURCEPLAYERTEAM ? KEYTABLE[e.RECORD + PLAYERTEAM] : -1;
}

}  // namespace

void buildList(int16_t kind, int16_t page, bool playoffs, bool changes, int16_t team) {
  SORTCNT = kind;
  COLUMNCNT = page;
  SORTTYPE = SORTTABLE[kind].SAVEDSORTTYPE;
  SORTMODE = 1;
  PLAYERCURSORX = SORTTABLE[kind].SAVEDCURSORX;
  FLAG = team < 0 ? FLAGALL : 0;
  if (team >= 0) {
    TEAM = team;
    for (int16_t i = 0; i < TEAMLISTLINES; ++i)
      if (TEAMITABLE[i].RECORD == static_cast<uint16_t>(team)) TEAMCNT = i;
  }
  if (playoffs) FLAG |= FLAGPLAYOFFS;
  // A page the editor shows no changes on (the ratings) shows its values as they are.
  if (changes && SORTTABLE[kind].CHANGESALLOWED[page]) FLAG |= FLAGCHANGES;
  SELECTCOLUMNTABLES();
  SCREENLINES = 21;
  MAKEPLAYERLIST(0);
}

std::string listTable(int16_t kind, int16_t page, const std::string& exportArguments) {
  const LISTKIND& k = SORTTABLE[kind];
  const std::vector<int16_t> columns = pageColumns(kind, page);
  std::string out = "<section>\n<h2>" + leagueText(trimmed(k.PAGETITLES[page])) + "</h2>\n<p class=\"values\">" +
                    escapeHtml(rinkexport::VALUESNAME()) + "</p>\n" + filterNote(kind) +
                    "<div class=\"table-box\">\n<table data-list=\"" + FILES[kind] + "\" data-page=\"" +
                    std::to_string(page + 1) + "\"" +
                    (exportArguments.empty() ? "" : " data-export=\"" + escapeHtml(exportArguments) + "\"" + whereAttribute(kind)) +
                    ">\n<thead>\n<tr>";
  for (int16_t c : columns)
    out += "<th scope=\"col\" data-column=\"" + escapeHtml(k.TEXTS[c]) + "\" title=\"" + escapeHtml(k.TEXTS[c]) +
           "\">" + leagueText(COLUMNHEADER(kind, c)) + "</th>";
  out += "</tr>\n</thead>\n<tbody>\n";
  for (int16_t i = 0; i < PLAYERLISTLINES; ++i) {
    out += "<tr>";
    for (int16_t c : columns) {
      const rinkexport::CellValue v = rinkexport::columnValue(kind, c, PLAYERITABLE[i]);
      out += v.isText ? "<td>" + teamCell(v.text, teamOfCell(kind, k.REGULARCOLUMNS[c], PLAYERITABLE[i])) + "</td>"
                      : "<td class=\"num\">" + rinkexport::decimal(v.number, v.decimals) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n</section>\n";
  return out;
}

std::string listPage(int16_t kind, bool playoffs, bool changes, const std::string& siteTitle) {
  std::string out = pageStart(siteTitle, TITLES[kind], FILES[kind]);
  for (int16_t page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
    buildList(kind, page, playoffs, changes);
    out += listTable(kind, page, exportArguments(kind, page));
  }
  return out + pageEnd();
}

}  // namespace rinksite
