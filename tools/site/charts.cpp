/*
 * Draws two bar charts as SVG text: the standings, and one team's ratings beside the league
 * average. Both first find the range of their values, then turn each value into a length with
 * barLength or an Axis, and join the shapes row by row into a figure. Pixel positions are
 * constants inside each chart, while the height grows with the number of rows. The standings chart
 * works purely from its argument; the ratings chart reads the loaded league's tables. Names and
 * labels must already be escaped when they reach the drawing helpers, which insert them as they
 * are.
 */
#include "site/charts.h"

#include <algorithm>
#include <cmath>

#include "db/names.h"
#include "db/tables.h"
#include "export/column_values.h"
#include "export/writers.h"
#include "site/html.h"
#include "stats/columns.h"

namespace rinksite {

double barLength(int value, int maximum, double width) {
  if (maximum <= 0 || value <= 0 || width <= 0) return 0;
  if (value >= maximum) return width;
  // The width is a double and comes first, so nothing is cut to whole numbers: 41 of 82 over 290
  // gives 145.
  return width * value / maximum;
}

// Shifting by low turns any range into one that starts at 0. On an axis from -20 to 30 over 90,
// the value 0 lies at 36 and 30 at 90. std::clamp needs low <= high, which axisFor ensures.
double Axis::at(int value) const { return barLength(std::clamp(value, low, high) - low, high - low, width); }

Axis axisFor(int minimum, int maximum, double width) {
  Axis a;
  // Both arguments are looked at for each end, so passing them the wrong way round does no harm.
  a.low = std::min(0, std::min(minimum, maximum));
  a.high = std::max(0, std::max(minimum, maximum));
  a.width = width;
  return a;
}

// A negative value ends left of zero, so the smaller position is the left edge. On the axis from
// -20 to 30 over 90, -10 gives x 18 and width 18, ending at the zero line at 36.
Span barFromZero(const Axis& axis, int value) {
  const double zero = axis.at(0), end = axis.at(value);
  return {std::min(zero, end), std::fabs(end - zero)};
}

namespace {

// A coordinate with one decimal and a point whatever the locale says: SVG reads no comma.
std::string coordinate(double v) { return rinkexport::decimal(static_cast<int>(std::lround(v * 10)), 1); }

// std::to_string writes the minus itself; zero gets no sign.
std::string signedNumber(int n) { return n > 0 ? "+" + std::to_string(n) : std::to_string(n); }

std::string rect(double x, double y, double width, double height, const char* fill) {
  return "<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" + coordinate(width) +
         "\" height=\"" + coordinate(height) + "\" fill=\"" + fill + "\"/>";
}

// Text in the page's own colour, so that it follows a dark page; content is escaped HTML.
std::string text(double x, double y, const char* anchor, const std::string& content, const char* extra = "") {
  // In SVG, y is the baseline of the text, not its top, so callers pass a point near the lower
  // edge of the bar.
  return "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" text-anchor=\"" + anchor +
         "\" fill=\"currentColor\"" + extra + ">" + content + "</text>";
}

std::string line(double x1, double y1, double x2, double y2) {
  return "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" + coordinate(x2) + "\" y2=\"" +
         coordinate(y2) + "\" stroke=\"currentColor\" stroke-width=\"1\"/>";
}

// Bar colours readable on a light and on a dark page alike.
const char POINTSFILL[] = "#4472c4";
const char GAINFILL[] = "#3a9a5b";
const char LOSSFILL[] = "#c0504d";
const char LEAGUEFILL[] = "#9a9a9a";

// The viewBox matches the drawn size, so the chart can shrink with a narrow page and keep its
// proportions. The caller must write a title and a desc with the ids id-title and id-desc, which
// aria-labelledby refers to, and id must be unique in the page.
std::string svgOpen(const std::string& id, double width, double height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" viewBox=\"0 0 " + coordinate(width) + " " +
         coordinate(height) + "\" width=\"" + coordinate(width) + "\" height=\"" + coordinate(height) +
         "\" style=\"max-width:100%;height:auto\" font-family=\"sans-serif\" font-size=\"12\" aria-labelledby=\"" + id + "-title " + id + "-desc\">\n";
}

}  // namespace

std::string standingsChart(const std::vector<StandingsBar>& teams) {
  if (teams.empty()) return "";
  // Columns: names right-aligned up to NAMEEND, the points bars, the goal difference bars.
  constexpr double NAMEEND = 168, POINTSX = 176, POINTSWIDTH = 290, GDX = 510, GDWIDTH = 90;
  constexpr double TOP = 22, ROW = 18, BAR = 12, WIDTH = 640;
  // Starting at 0 rather than at the first team keeps the zero line within both ranges.
  int loPoints = 0, hiPoints = 0, loGd = 0, hiGd = 0;
  for (const StandingsBar& t : teams) {
    loPoints = std::min(loPoints, t.points), hiPoints = std::max(hiPoints, t.points);
    loGd = std::min(loGd, t.goalDifference), hiGd = std::max(hiGd, t.goalDifference);
  }
  const Axis points = axisFor(loPoints, hiPoints, POINTSWIDTH), gd = axisFor(loGd, hiGd, GDWIDTH);
  // Header, rows and a small margin: 30 teams give 22 + 540 + 6 = 568.
  const double height = TOP + ROW * static_cast<double>(teams.size()) + 6;

  std::string desc;
  for (const StandingsBar& t : teams)
    desc += (desc.empty() ? "" : "; ") + t.name + ": " + std::to_string(t.points) + " points, goal difference " +
            signedNumber(t.goalDifference);
  std::string out = "<figure class=\"chart\" id=\"standings-chart\">\n" + svgOpen("standings-chart", WIDTH, height) +
                    "<title id=\"standings-chart-title\">Points and goal difference of each team, in the order of "
                    "the standings</title>\n<desc id=\"standings-chart-desc\">" + desc + ".</desc>\n" +
                    text(POINTSX, 14, "start", "Points", " font-weight=\"bold\"") +
                    text(GDX + GDWIDTH / 2, 14, "middle", "Goal difference", " font-weight=\"bold\"") + "\n";
  for (size_t i = 0; i < teams.size(); ++i) {
    const StandingsBar& t = teams[i];
    // The bar is centred in its row: the first row starts at 22, its bar at 25, and its text
    // stands on 35.
    const double y = TOP + ROW * static_cast<double>(i), bar = y + (ROW - BAR) / 2, base = y + ROW - 5;
    const Span p = barFromZero(points, t.points), g = barFromZero(gd, t.goalDifference);
    // The points number follows the end of its bar. For negative points the bar ends at the zero
    // line, so the number stands right of that line and not on the bar. The goal differences have
    // a fixed column instead, as their bars go both ways.
    out += "<g>" + text(NAMEEND, base, "end", t.name) + rect(POINTSX + p.x, bar, p.width, BAR, POINTSFILL) +
           text(POINTSX + std::max(p.x + p.width, points.at(0)) + 4, base, "start", std::to_string(t.points)) +
           rect(GDX + g.x, bar, g.width, BAR, t.goalDifference < 0 ? LOSSFILL : GAINFILL) +
           text(GDX + GDWIDTH + 6, base, "start", signedNumber(t.goalDifference)) + "</g>\n";
  }
  // The zero lines: the goal difference's always, the points' only when some are negative.
  out += line(GDX + gd.at(0), TOP - 2, GDX + gd.at(0), height - 4) + "\n";
  if (loPoints < 0) out += line(POINTSX + points.at(0), TOP - 2, POINTSX + points.at(0), height - 4) + "\n";
  out += "</svg>\n<figcaption>Points of each team (the long bars) in the order of the standings, and its goal "
         "difference (the short bars: right of the line above zero, left of it below). The numbers are in the "
         "standings table above.</figcaption>\n</figure>\n";
  return out;
}

std::string teamRatingsChart(int16_t team) {
  // The check on MAXTEAMS also protects the division by it in the averages.
  if (team < 0 || team >= MAXTEAMS || MAXTEAMS <= 0) return "";
  const LISTKIND& k = SORTTABLE[KINDTEAMS];
  std::vector<int16_t> columns;
  for (int16_t c = 0; c < COLUMNROWS(KINDTEAMS); ++c)
    if (k.REGULARCOLUMNS[c].PAGE == 2) columns.push_back(c);
  // Builds a list entry for a team record directly, so the chart does not depend on which list was
  // built last or how it was sorted.
  auto value = [](int16_t column, int16_t t) {
    return rinkexport::columnValue(KINDTEAMS, column, LISTENTRY{static_cast<uint16_t>(t), 0}).number;
  };
  // Each rating of the team and the league's average in tenths; the scale is the league's
  // highest rating of any kind, so that the charts of all teams compare.
  std::vector<int> own, averageTenths;
  // Starting at 1 keeps the scale positive in a league whose ratings are all 0.
  int maximum = 1;
  for (int16_t c : columns) {
    long long sum = 0;
    for (int16_t t = 0; t < MAXTEAMS; ++t) {
      const int v = value(c, t);
      sum += v;
      maximum = std::max(maximum, v);
    }
    own.push_back(value(c, team));
    // Rounds 10 * sum / n by adding half the divisor, with everything doubled so that the half
    // stays whole. For 20 teams and a sum of 1249, (24980 + 20) / 40 = 625, shown as 62.5. Integer
    // division cuts towards zero, so a negative sum is rounded as a positive one and negated.
    const long long n = MAXTEAMS, twice = 20 * sum;  // halves away from zero
    averageTenths.push_back(static_cast<int>(sum >= 0 ? (twice + n) / (2 * n) : -((-twice + n) / (2 * n))));
  }

  constexpr double LABELEND = 138, BARX = 146, BARWIDTH = 280, WIDTH = 500, TOP = 30, ROW = 28, BAR = 10;
  const double height = TOP + ROW * static_cast<double>(columns.size()) + 4;
  // The record number keeps the ids apart if several of these charts share a page.
  const std::string id = "ratings-chart-" + std::to_string(team);
  // Escaped once here and reused in the title, legend and caption; escaping it again would show
  // the references as text.
  const std::string name = leagueText(TEAMNAME(team, TEAMNAMECHARACTERS));
  std::string desc;
  for (size_t i = 0; i < columns.size(); ++i)
    desc += (desc.empty() ? "" : "; ") + escapeHtml(k.TEXTS[columns[i]]) + " " + std::to_string(own[i]) +
            " (league average " + rinkexport::decimal(averageTenths[i], 1) + ")";
  std::string out = "<figure class=\"chart\" id=\"" + id + "\">\n" + svgOpen(id, WIDTH, height) + "<title id=\"" +
                    id + "-title\">Ratings of " + name + " beside the league average</title>\n<desc id=\"" + id +
                    "-desc\">" + desc + ".</desc>\n" + rect(BARX, 6, 10, 10, POINTSFILL) +
                    text(BARX + 14, 15, "start", name) + rect(BARX + 170, 6, 10, 10, LEAGUEFILL) +
                    text(BARX + 184, 15, "start", "League average") + "\n";
  for (size_t i = 0; i < columns.size(); ++i) {
    const double y = TOP + ROW * static_cast<double>(i);
    const double mine = barLength(own[i], maximum, BARWIDTH);
    // The average is in tenths, so the maximum is multiplied by 10 to match. With a maximum of 90,
    // an average of 62.5 is 625 of 900, on the same scale as the team's own bar.
    const double league = barLength(averageTenths[i], maximum * 10, BARWIDTH);
    out += "<g>" + text(LABELEND, y + 15, "end", escapeHtml(k.TEXTS[columns[i]])) +
           rect(BARX, y + 2, mine, BAR, POINTSFILL) + text(BARX + mine + 4, y + 11, "start", std::to_string(own[i])) +
           rect(BARX, y + 14, league, BAR, LEAGUEFILL) +
           text(BARX + league + 4, y + 23, "start", rinkexport::decimal(averageTenths[i], 1)) + "</g>\n";
  }
  out += "</svg>\n<figcaption>Ratings of " + name + " (upper bars) beside the average of all " +
         std::to_string(MAXTEAMS) + " teams of the league (lower bars, rounded to one decimal).</figcaption>\n"
         "</figure>\n";
  return out;
}

}  // namespace rinksite
