/*
 * Builds the schedule page from the league tables in memory. schedulePage gathers the season's
 * dates once, then gives each month a calendar followed by the games of its days; calendar links
 * and game headings meet through dateAnchor. The search for a day's games takes its date from the
 * globals MONTH and DAY, and month lengths come from MONTHLEN, whose February depends on the last
 * GETWEEKDAY call. The tables must therefore be loaded first, and GETWEEKDAY called for a year
 * before its MONTHLEN is read.
 */
#include "site/schedule_page.h"

#include <cstdio>

#include "db/tables.h"
#include "schedule/calendar.h"
#include "schedule/schedule_layout.h"
#include "schedule/schedule_search.h"
#include "site/html.h"
#include "stats/lists.h"

namespace rinksite {

namespace {

// The season's months in order, each with its calendar year.
std::vector<std::pair<int16_t, int16_t>> seasonMonths() {
  // With YEAR 1992 this runs from October 1992 to June 1993. No month comes twice, so the code
  // below can match dates by month without comparing years.
  std::vector<std::pair<int16_t, int16_t>> months;
  for (int16_t m = SEASONFIRSTMONTH; m <= 12; ++m) months.push_back({m, YEAR});
  for (int16_t m = 1; m <= SEASONLASTMONTH; ++m) months.push_back({m, static_cast<int16_t>(YEAR + 1)});
  return months;
}

// The month grid as the schedule screen's calendar lays it out: weeks from Monday, the
// first day in its weekday's column; a game day links to its games below.
std::string calendar(int16_t month, int16_t year, const std::vector<SeasonDate>& dates) {
  static const char* const HEADS[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  // Weekdays count from Monday as 0: 1 October 1992 is a Thursday, which gives 3 blank cells.
  const int leading = GETWEEKDAY(1, month, year);  // also sets February for this year
  const int length = MONTHLEN[month - 1];
  std::string out = "<table class=\"calendar\">\n<thead>\n<tr>";
  for (const char* h : HEADS) out += std::string("<th scope=\"col\">") + h + "</th>";
  out += "</tr>\n</thead>\n<tbody>\n<tr>";
  for (int i = 0; i < leading; ++i) out += "<td></td>";
  // `cell` is the place in the grid, blanks included: after 3 blanks day 5 is cell 7 and opens the
  // second week. Cell 0 is left out because the first row is open already.
  for (int day = 1, cell = leading; day <= length; ++day, ++cell) {
    if (cell > 0 && cell % 7 == 0) out += "</tr>\n<tr>";
    const SeasonDate* date = nullptr;
    for (const SeasonDate& d : dates)
      if (d.month == month && d.day == day) date = &d;
    // A day without games gets no link, since gamesOf writes no heading for it to lead to.
    if (date && !date->games.empty())
      out += "<td class=\"game-day\"><a href=\"#" + dateAnchor(*date) + "\">" + std::to_string(day) + "</a></td>";
    else
      out += "<td>" + std::to_string(day) + "</td>";
  }
  // Fills the last week: 3 blanks and 31 days make 34 cells, so one more is added; a full week
  // gets none.
  for (int cell = leading + length; cell % 7 != 0; ++cell) out += "<td></td>";
  return out + "</tr>\n</tbody>\n</table>\n";
}

std::string gamesOf(const SeasonDate& date) {
  std::string out = "<h3 id=\"" + dateAnchor(date) + "\">" + escapeHtml(dateText(date)) +
                    "</h3>\n<div class=\"table-box\">\n<table class=\"games\">\n<thead>\n<tr>"
                    "<th scope=\"col\">Home</th><th scope=\"col\">Away</th><th scope=\"col\">Result</th>"
                    "</tr>\n</thead>\n<tbody>\n";
  for (const uint8_t* g : date.games)
    out += "<tr><td>" + gameTeam(g[FIRSTTEAM]) + "</td><td>" + gameTeam(g[SECONDTEAM]) + "</td><td class=\"num\">" +
           gameResult(g) + "</td></tr>\n";
  return out + "</tbody>\n</table>\n</div>\n";
}

}  // namespace

std::vector<SeasonDate> seasonDates() {
  // The schedule's search reads the shown date; the editor's date is put back afterwards.
  const int16_t shownMonth = MONTH, shownDay = DAY;
  std::vector<SeasonDate> dates;
  for (const auto& [month, year] : seasonMonths()) {
    // Called for its effect on February alone, before the loop below reads MONTHLEN; its weekday
    // is dropped.
    GETWEEKDAY(1, month, year);
    for (int16_t day = 1; day <= MONTHLEN[month - 1]; ++day) {
      MONTH = month;
      DAY = day;
      // Days without games are kept, with an empty list. The games are pointers to records, so the
      // schedule has to stay loaded while the dates are in use.
      dates.push_back({month, day, year, GAMESOFDATE()});
    }
  }
  MONTH = shownMonth;
  DAY = shownDay;
  return dates;
}

std::string dateText(const SeasonDate& d) {
  // WEEKDAYS holds the names without their ending, so "Thurs" becomes "Thursday".
  return std::string(WEEKDAYS[GETWEEKDAY(d.day, d.month, d.year)]) + "day, " + std::to_string(d.day) + ". " +
         MONTHS[d.month - 1] + " " + std::to_string(d.year);
}

std::string dateAnchor(const SeasonDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "d%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

// The index is unsigned, so the upper bound is the only check needed before teamLink.
std::string gameTeam(uint8_t index) { return index < TEAMLISTLINES ? teamLink(index) : "?"; }

std::string gameResult(const uint8_t* g) {
  if (g[FIRSTSCORE] == NOSCORE || g[SECONDSCORE] == NOSCORE) return "";
  // The escaped bytes are an en dash in UTF-8.
  return std::to_string(g[FIRSTSCORE]) + " \xE2\x80\x93 " + std::to_string(g[SECONDSCORE]);
}

std::string schedulePage(const std::string& siteTitle) {
  const std::vector<SeasonDate> dates = seasonDates();
  std::string out = pageStart(siteTitle, "Schedule", "schedule.html");
  for (const auto& [month, year] : seasonMonths()) {
    out += "<section>\n<h2>" + std::string(MONTHS[month - 1]) + " " + std::to_string(year) + "</h2>\n" +
           calendar(month, year, dates);
    bool any = false;
    // The comma keeps both steps under the `if`: `any` is set only when a day's games were
    // written.
    for (const SeasonDate& d : dates)
      if (d.month == month && !d.games.empty()) out += gamesOf(d), any = true;
    if (!any) out += "<p>No matches</p>\n";
    out += "</section>\n";
  }
  return out + pageEnd();
}

}  // namespace rinksite
