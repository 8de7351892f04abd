// The site's SVG charts: their geometry as numbers, the bars drawn from it, and the texts
// they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "db/team_layout.h"
#include "site/charts.h"
#include "support/league.h"

namespace {

using rinksite::Axis;
using rinksite::StandingsBar;

TEST(ChartGeometry, BarLengthIsProportionalAndNeverDividesByZero) {
  struct Case {
    int value, maximum;
    double width, length;
  } const cases[] = {
      {5, 10, 100, 50},  {10, 10, 100, 100}, {1, 3, 90, 30},  {0, 10, 100, 0},
      {20, 10, 100, 100},  // above the scale: the whole width, never past it
      {-3, 10, 100, 0},    // a bar has no negative length
      {0, 0, 100, 0},      {7, 0, 100, 0},    {7, -4, 100, 0},  // no scale: no bar, no division
      {5, 10, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(rinksite::barLength(c.value, c.maximum, c.width), c.length)
        << c.value << " of " << c.maximum << " over " << c.width;
}

TEST(ChartGeometry, AxisTakesInZeroAndNegativeBarsLieLeftOfIt) {
  const Axis mixed = rinksite::axisFor(-50, 44, 94);
  EXPECT_DOUBLE_EQ(mixed.at(0), 50);
  EXPECT_DOUBLE_EQ(mixed.at(-50), 0);
  EXPECT_DOUBLE_EQ(mixed.at(44), 94);
  const rinksite::Span loss = rinksite::barFromZero(mixed, -10), gain = rinksite::barFromZero(mixed, 22);
  EXPECT_DOUBLE_EQ(loss.x, 40);
  EXPECT_DOUBLE_EQ(loss.x + loss.width, mixed.at(0));
  EXPECT_DOUBLE_EQ(gain.x, mixed.at(0));
  EXPECT_DOUBLE_EQ(gain.width, 22);

  struct Case {
    int minimum, maximum, zeroAt;
  } const ranges[] = {{3, 10, 0}, {-10, -2, 100}, {0, 0, 0}, {-5, 5, 50}};
  for (const Case& c : ranges) {
    const Axis a = rinksite::axisFor(c.minimum, c.maximum, 100);
    EXPECT_DOUBLE_EQ(a.at(0), c.zeroAt) << c.minimum << ".." << c.maximum;
    EXPECT_GE(rinksite::barFromZero(a, c.minimum).width, 0);
  }
  // All values zero: every bar is empty, none is NaN.
  const rinksite::Span none = rinksite::barFromZero(rinksite::axisFor(0, 0, 90), 0);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.width, 0);
}

struct Rect {
  double x, width;
};
struct Row {
  Rect points, goalDifference;
};

// The rows of a standings chart (the two bars of each <g>) and its zero line of the goal
// difference (the first <line>).
std::vector<Row> chartRows(const std::string& svg, double* zeroLine) {
  std::vector<Row> rows;
  const std::regex group("<g>(.*?)</g>"), rect("<rect x=\"([-0-9.]+)\" y=\"[-0-9.]+\" width=\"([-0-9.]+)\"");
  for (std::sregex_iterator g(svg.begin(), svg.end(), group), end; g != end; ++g) {
    const std::string body = (*g)[1];
    std::vector<Rect> rects;
    for (std::sregex_iterator r(body.begin(), body.end(), rect); r != end; ++r)
      rects.push_back({std::stod((*r)[1]), std::stod((*r)[2])});
    EXPECT_EQ(rects.size(), 2u) << body;
    if (rects.size() == 2) rows.push_back({rects[0], rects[1]});
  }
  std::smatch line;
  *zeroLine = std::regex_search(svg, line, std::regex("<line x1=\"([-0-9.]+)\"")) ? std::stod(line[1]) : NAN;
  return rows;
}

// Bars of every chart size: each as long as its points over the most points (to the 0.1 the
// coordinates are written with), the goal difference on the zero line's right or left.
TEST(StandingsChart, BarsFollowPointsAndGoalDifference) {
  struct Case {
    const char* name;
    std::vector<StandingsBar> teams;
  };
  std::vector<StandingsBar> many;
  for (int i = 0; i < 26; ++i) many.push_back({"Team " + std::to_string(i), 60 - 2 * i, 25 - 2 * i});
  const Case cases[] = {
      {"one team", {{"Only", 12, -3}}},
      {"mixed", {{"A", 59, 44}, {"B", 30, 0}, {"C", 23, -50}}},
      {"26 teams", many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double zero = NAN;
    const std::string svg = rinksite::standingsChart(c.teams);
    const std::vector<Row> rows = chartRows(svg, &zero);
    ASSERT_EQ(rows.size(), c.teams.size());
    ASSERT_FALSE(std::isnan(zero));
    int most = 0;
    for (const StandingsBar& t : c.teams) most = std::max(most, t.points);
    const double full = rows[0].points.width;  // the first team has the most points in each case
    ASSERT_GT(full, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
      const StandingsBar& t = c.teams[i];
      EXPECT_NEAR(rows[i].points.width, full * t.points / most, 0.11) << t.name;
      const Rect& gd = rows[i].goalDifference;
      // A loss ends at the zero line, a gain starts there.
      EXPECT_NEAR(t.goalDifference < 0 ? gd.x + gd.width : gd.x, zero, 0.11) << t.name;
      EXPECT_EQ(gd.width == 0, t.goalDifference == 0) << t.name;
    }
    EXPECT_NE(svg.find("<title"), std::string::npos);
    EXPECT_NE(svg.find("<figcaption>"), std::string::npos);
  }
}

TEST(StandingsChart, AllZeroDrawsEmptyBarsAndNoTeamsNoChart) {
  double zero = NAN;
  const std::string svg = rinksite::standingsChart({{"A", 0, 0}, {"B", 0, 0}});
  const std::vector<Row> rows = chartRows(svg, &zero);
  ASSERT_EQ(rows.size(), 2u);
  for (const Row& r : rows) {
    EXPECT_EQ(r.points.width, 0);
    EXPECT_EQ(r.goalDifference.width, 0);
  }
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(rinksite::standingsChart({}), "");
}

// The ratings chart of one team: its values and the league's averages (rounded to one
// decimal, halves away from zero) in the text equivalent, its bars on one scale.
TEST(TeamRatingsChart, TeamBesideTheLeagueAverage) {
  fixture::League l(6);  // four teams
  l.team(0, "ACE", "<script>x</script>").team(1, "BEA", "Bears").team(2, "CAT", "Cats").team(3, "DOG", "Dogs");
  const uint8_t pk[4] = {70, 61, 60, 0}, pp[4] = {1, 0, 0, 0}, all[4] = {140, 100, 100, 100};
  for (int t = 0; t < 4; ++t)
    l.teamByte(t, PENALTYKILLRATING, pk[t]).teamByte(t, POWERPLAYRATING, pp[t]).teamByte(t, OVERALLRATING, all[t]);
  l.install();
  const std::string chart = rinksite::teamRatingsChart(0);
  EXPECT_NE(chart.find("penalty killing 70 (league average 47.8)"), std::string::npos) << chart;  // 191/4
  EXPECT_NE(chart.find("power play 1 (league average 0.3)"), std::string::npos);                // 0.25 up
  EXPECT_NE(chart.find("over all 140 (league average 110.0)"), std::string::npos);
  EXPECT_NE(chart.find("of all 4 teams"), std::string::npos);
  // A hostile name is text in the <title>, the legend and the caption.
  EXPECT_EQ(chart.find("<script"), std::string::npos);
  EXPECT_NE(chart.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  // The team's bars against the league's highest rating (140): 70 is half the width of 140.
  const std::regex rect("<rect x=\"[-0-9.]+\" y=\"[-0-9.]+\" width=\"([-0-9.]+)\"");
  std::vector<double> widths;
  for (std::sregex_iterator r(chart.begin(), chart.end(), rect), end; r != end; ++r) widths.push_back(std::stod((*r)[1]));
  ASSERT_EQ(widths.size(), 2u + 2u * 9u);  // the legend's two, then team and league per rating
  const double overall = widths[2 + 2 * 8];
  EXPECT_GT(overall, 0);
  EXPECT_NEAR(widths[2], overall / 2, 0.11);                   // penalty killing 70
  EXPECT_NEAR(widths[3], overall * 47.8 / 140, 0.11);         // its league average
  EXPECT_EQ(rinksite::teamRatingsChart(4), "");                // no such team
  EXPECT_EQ(rinksite::teamRatingsChart(-1), "");
}

}  // namespace
