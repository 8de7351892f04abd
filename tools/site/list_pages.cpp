#include "site/list_pages.h"

#include <vector>

#include "console/console.h"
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

// Builds the list of one page as the main loop does with every team shown and the sort
// the list starts with.
void buildList(int16_t kind, int16_t page, bool playoffs, bool changes) {
  SORTCNT = kind;
  COLUMNCNT = page;
  SORTTYPE = SORTTABLE[kind].SAVEDSORTTYPE;
  SORTMODE = 1;
  PLAYERCURSORX = SORTTABLE[kind].SAVEDCURSORX;
  FLAG = FLAGALL;
  if (playoffs) FLAG |= FLAGPLAYOFFS;
  // A page the editor shows no changes on (the ratings) shows its values as they are.
  if (changes && SORTTABLE[kind].CHANGESALLOWED[page]) FLAG |= FLAGCHANGES;
  SELECTCOLUMNTABLES();
  SCREENLINES = 21;
  MAKEPLAYERLIST(0);
}

// The rinktool-export arguments that write this table's rows in this order (with the site's
// own --playoffs and --changes): the browser tests compare the two cell by cell.
std::string exportArguments(int16_t kind, int16_t page) {
  static const char* const KINDS[3] = {"players", "goalies", "teams"};
  return std::string("--list ") + KINDS[kind] + " --page " + std::to_string(page + 1) + (kind == KINDTEAMS ? "" : " --all");
}

std::string table(int16_t kind, int16_t page) {
  const LISTKIND& k = SORTTABLE[kind];
  const std::vector<int16_t> columns = pageColumns(kind, page);
  std::string out = "<section>\n<h2>" + leagueText(trimmed(k.PAGETITLES[page])) + "</h2>\n<p class=\"values\">" +
                    escapeHtml(rinkexport::VALUESNAME()) + "</p>\n<div class=\"table-box\">\n<table data-list=\"" +
                    FILES[kind] + "\" data-page=\"" + std::to_string(page + 1) + "\" data-export=\"" +
                    exportArguments(kind, page) + "\">\n<thead>\n<tr>";
  for (int16_t c : columns)
    out += "<th scope=\"col\" data-column=\"" + escapeHtml(k.TEXTS[c]) + "\" title=\"" + escapeHtml(k.TEXTS[c]) +
           "\">" + leagueText(COLUMNHEADER(kind, c)) + "</th>";
  out += "</tr>\n</thead>\n<tbody>\n";
  for (int16_t i = 0; i < PLAYERLISTLINES; ++i) {
    out += "<tr>";
    for (int16_t c : columns) {
      const rinkexport::CellValue v = rinkexport::columnValue(kind, c, PLAYERITABLE[i]);
      out += v.isText ? "<td>" + leagueText(v.text) + "</td>"
                      : "<td class=\"num\">" + rinkexport::decimal(v.number, v.decimals) + "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</div>\n</section>\n";
  return out;
}

}  // namespace

std::string listPage(int16_t kind, bool playoffs, bool changes, const std::string& siteTitle) {
  std::string out = pageStart(siteTitle, TITLES[kind], FILES[kind]);
  for (int16_t page = 0; page < SORTTABLE[kind].PAGECOUNT; ++page) {
    buildList(kind, page, playoffs, changes);
    out += table(kind, page);
  }
  return out + pageEnd();
}

}  // namespace rinksite
