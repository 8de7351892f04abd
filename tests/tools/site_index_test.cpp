// index.html of rinktool-site, run as a program: the standings are the export's teams list by
// points, row for row; the leaders are the head of the export's lists among the players who
// qualify by the rule worked out here from the export's own CSV; the chart's names are text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "db/player_layout.h"
#include "db/team_layout.h"
#include "support/league.h"
#include "tools/site_tables.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ToolRun;

using Columns = std::map<std::string, std::vector<std::string>>;

using sitetest::csvTable;
using sitetest::unescape;

// One <table> of a page: its export arguments, its column names in order, its cells as text
// (a link's text counts, as a browser reads it) and each row's first link.
struct HtmlTable {
  std::string exportArguments, where, rows;
  std::vector<std::string> names;
  Columns cells;
  std::vector<std::string> links;
};

HtmlTable readTable(const std::string& markup) {
  HtmlTable t;
  std::smatch m;
  if (std::regex_search(markup, m, std::regex("data-export=\"([^\"]*)\""))) t.exportArguments = unescape(m[1]);
  if (std::regex_search(markup, m, std::regex("data-rows=\"([^\"]*)\""))) t.rows = m[1];
  if (std::regex_search(markup, m, std::regex("data-where=\"([^\"]*)\""))) t.where = unescape(m[1]);
  const std::regex header("data-column=\"([^\"]*)\""), row("<tr>(.*?)</tr>"), cell("<td[^>]*>(.*?)</td>"),
      tag("<[^>]*>"), href("<a href=\"([^\"]*)\">");
  for (std::sregex_iterator h(markup.begin(), markup.end(), header), end; h != end; ++h) t.names.push_back(unescape((*h)[1]));
  for (const std::string& n : t.names) t.cells[n];
  const std::string body = markup.substr(markup.find("<tbody>"));
  for (std::sregex_iterator r(body.begin(), body.end(), row), end; r != end; ++r) {
    const std::string cells = (*r)[1];
    size_t i = 0;
    for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c, ++i)
      t.cells[i < t.names.size() ? t.names[i] : "?"].push_back(unescape(std::regex_replace(std::string((*c)[1]), tag, "")));
    EXPECT_EQ(i, t.names.size()) << "a row has a cell count unlike its header";
    t.links.push_back(std::regex_search(cells, m, href) ? std::string(m[1]) : "");
  }
  return t;
}

// The part of page from the first `from` on, up to the next `to`.
std::string between(const std::string& page, const std::string& from, const std::string& to) {
  const size_t start = page.find(from);
  if (start == std::string::npos) return "";
  const size_t stop = page.find(to, start);
  return page.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

ToolRun exportCsv(const fs::path& league, std::vector<std::string> args, const std::vector<std::string>& mode) {
  args.insert(args.begin(), {"--dir", league.string()});
  args.insert(args.end(), mode.begin(), mode.end());
  args.insert(args.end(), {"--format", "csv"});
  return tooltest::run("rinktool-export", args, league.parent_path());
}

// A league of three teams, two of them level on points (the tie rule decides), with goal
// differences either side of zero; skaters level on their totals and idle ones; goalies
// either side of a third of the teams' games, rounded up (7 games: 3, where 7 / 3 is 2).
fixture::League tiedLeague() {
  fixture::League l(5);
  l.team(0, "ACE", "Aces").team(1, "BEA", "Bears & <Co>").team(2, "CAT", "Cats");
  const uint8_t wins[3] = {3, 2, 1}, ties[3] = {0, 2, 1}, games[3] = {7, 6, 5};
  const int16_t scored[3] = {12, 15, 4}, allowed[3] = {10, 9, 17};
  for (int t = 0; t < 3; ++t)
    l.teamByte(t, TEAMGAMESPLAYED, games[t]).teamByte(t, TEAMWINS, wins[t]).teamByte(t, TEAMTIES, ties[t])
        .teamWord(t, GOALSSCORED, scored[t]).teamWord(t, TEAMGOALSALLOWED, allowed[t])
        .teamByte(t, TEAMGAMESPLAYED + TEAMPLAYOFFS, 2).teamByte(t, TEAMWINS + TEAMPLAYOFFS, static_cast<uint8_t>(t));
  for (int i = 0; i < 14; ++i) {
    const uint16_t p = l.player(i % 3, 10 + i, i % 2 ? 'C' : 'D', "Sk", std::string(1, static_cast<char>('A' + i)));
    l.stat(p, GAMESPLAYED, static_cast<int16_t>(i < 3 ? 0 : 7)).stat(p, GOALS, static_cast<int16_t>(i < 3 ? 0 : 2 + i % 2))
        .stat(p, ASSISTS, static_cast<int16_t>(i % 4)).stat(p, PLUSMINUS, static_cast<int16_t>(i % 5 - 2))
        .stat(p, GAMESPLAYED + SKATERPLAYOFFS, static_cast<int16_t>(i % 3)).stat(p, GOALS + SKATERPLAYOFFS, 1);
  }
  const int16_t goalieGames[4] = {2, 3, 7, 0}, averages[4] = {150, 275, 310, 0}, saves[4] = {950, 905, 899, 0};
  for (int g = 0; g < 4; ++g) {
    const uint16_t p = l.player(g % 3, 30 + g, 'G', "Go", std::string(1, static_cast<char>('P' + g)));
    l.stat(p, GAMESPLAYED, goalieGames[g]).stat(p, GOALSAGAINSTAVERAGE, averages[g]).stat(p, SAVEPERCENTAGE, saves[g]);
  }
  l.snapshot();
  l.teamByte(0, TEAMWINS, 5).teamByte(0, TEAMGAMESPLAYED, 9);
  return l;
}

struct Leagues {
  fixture::TempDir root;
  fs::path sample = root.path() / "sample", tied = root.path() / "tied";
  Leagues() {
    tooltest::sampleLeague(sample);
    tiedLeague().writeTo(tied);
  }
};

std::string indexOf(const fs::path& league, const std::vector<std::string>& mode) {
  std::vector<std::string> args = {"--dir", league.string(), "--output", "site-" + league.filename().string()};
  args.insert(args.end(), mode.begin(), mode.end());
  const ToolRun run = tooltest::run("rinktool-site", args, league.parent_path());
  EXPECT_EQ(run.status, 0) << run.err;
  return fixture::readText(league.parent_path() / ("site-" + league.filename().string()) / "index.html");
}

const std::vector<std::vector<std::string>> MODES = {{}, {"--playoffs"}, {"--changes"}, {"--playoffs", "--changes"}};

// The standings are the export's teams list by points, most first, in its tie order: every
// column, every row; each name links to its team's page.
TEST(SiteIndex, StandingsAreTheExportsTeamsByPoints) {
  Leagues leagues;
  for (const fs::path& league : {leagues.sample, leagues.tied})
    for (const auto& mode : MODES) {
      SCOPED_TRACE(league.filename().string() + " " + std::to_string(mode.size()) + (mode.empty() ? "" : mode[0]));
      const std::string page = indexOf(league, mode);
      const HtmlTable shown = readTable(between(page, "<section class=\"standings\">", "</table>"));
      ASSERT_EQ(shown.exportArguments, "--list teams --page 1 --sort points --desc");
      const ToolRun csv = exportCsv(league, words(shown.exportArguments), mode);
      ASSERT_EQ(csv.status, 0) << csv.err;
      const Columns expected = csvTable(csv.out);
      ASSERT_EQ(shown.names.size(), 9u);
      for (const auto& [column, cells] : shown.cells) {
        ASSERT_TRUE(expected.count(column)) << column;
        EXPECT_EQ(cells, expected.at(column)) << column;
      }
      std::vector<std::string> pages;
      for (const std::string& code : expected.at("team")) pages.push_back("team-" + code + ".html");
      EXPECT_EQ(shown.links, pages);
    }
}

struct BoardCase {
  const char* title;
  bool goalies;
};
const BoardCase BOARDS[] = {{"Points", false},  {"Goals", false},  {"Assists", false},
                            {"Plus/minus", false}, {"Goals-against average", true}, {"Save percentage", true}};

int number(const std::string& s) { return std::stoi(s); }

// The qualifying minimum as the rule says it: --qualify N, or skaters 1 and goalies a third of
// the most games any team has played, rounded up, at least 1.
int expectedMinimum(const fs::path& league, const std::vector<std::string>& mode, int qualify, bool goalies) {
  if (qualify >= 0) return qualify;
  if (!goalies) return 1;
  const ToolRun teams = exportCsv(league, {"--list", "teams", "--page", "1"}, mode);
  int most = 0;
  const Columns rows = csvTable(teams.out);
  for (const std::string& gp : rows.at("games played")) most = std::max(most, number(gp));
  return std::max(1, (most + 2) / 3);
}

// Each leaders table is the head (10 rows) of the export's list by its column, among the
// rows that pass the games-played minimum computed here; the ties beyond the 10th are counted
// under it; with no one qualifying the board says so and has no table.
TEST(SiteIndex, LeadersAreTheQualifyingHeadOfTheExportsList) {
  Leagues leagues;
  struct Case {
    const fs::path* league;
    std::vector<std::string> mode;
    int qualify;  // -1: the default rule
  } const cases[] = {
      {&leagues.sample, {}, -1},
      {&leagues.sample, {"--playoffs"}, -1},
      {&leagues.sample, {"--changes"}, -1},
      {&leagues.sample, {}, 0},
      {&leagues.sample, {}, 30},
      {&leagues.sample, {}, 9999},
      {&leagues.tied, {}, -1},
      {&leagues.tied, {"--playoffs"}, -1},
      {&leagues.tied, {"--changes"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> siteMode = c.mode;
    if (c.qualify >= 0) siteMode.insert(siteMode.end(), {"--qualify", std::to_string(c.qualify)});
    const std::string page = indexOf(*c.league, siteMode);
    for (const BoardCase& b : BOARDS) {
      SCOPED_TRACE(c.league->filename().string() + " mode " + std::to_string(c.mode.size()) + " qualify " +
                   std::to_string(c.qualify) + " " + b.title);
      const std::string section = between(page, "<h3>" + std::string(b.title) + "</h3>", "</section>");
      ASSERT_FALSE(section.empty());
      const int minimum = expectedMinimum(*c.league, c.mode, c.qualify, b.goalies);
      const std::string kind = b.goalies ? "goalies" : "players";
      // Everyone of the list, sorted as the board's column is, from the board's own arguments.
      const ToolRun all = exportCsv(*c.league, {"--list", kind, "--page", "1", "--all"}, c.mode);
      ASSERT_EQ(all.status, 0) << all.err;
      size_t qualifiers = 0;
      const Columns everyone = csvTable(all.out);
      for (const std::string& gp : everyone.at("games played"))
        if (minimum <= 0 || number(gp) >= minimum) ++qualifiers;

      if (qualifiers == 0) {
        EXPECT_NE(section.find(b.goalies ? "No goalie qualifies" : "No skater qualifies"), std::string::npos) << section;
        EXPECT_EQ(section.find("<table"), std::string::npos);
        continue;
      }
      const HtmlTable shown = readTable(section);
      ASSERT_EQ(shown.rows, "10");
      std::vector<std::string> args = words(shown.exportArguments);
      // The table names the filter the export's --where takes (data-where); the rows that
      // pass it are worked out here from the unfiltered list.
      EXPECT_EQ(shown.where, minimum > 0 ? "GP>=" + std::to_string(minimum) : "") << section;
      EXPECT_TRUE(std::find(args.begin(), args.end(), "--where") == args.end()) << shown.exportArguments;
      EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 5),
                (std::vector<std::string>{"--list", kind, "--page", "1", "--all"}));
      const ToolRun sorted = exportCsv(*c.league, args, c.mode);
      ASSERT_EQ(sorted.status, 0) << sorted.err;
      const Columns rows = csvTable(sorted.out);
      Columns expected;
      std::vector<std::string> passing;  // the board's column of every qualifier
      const std::string column = shown.names.back();
      for (size_t r = 0; r < rows.at("games played").size(); ++r) {
        if (minimum > 0 && number(rows.at("games played")[r]) < minimum) continue;
        passing.push_back(rows.at(column)[r]);
        if (passing.size() <= 10)
          for (const std::string& n : shown.names) expected[n].push_back(rows.at(n)[r]);
      }
      ASSERT_EQ(passing.size(), qualifiers);
      EXPECT_EQ(shown.names.size(), 4u);
      EXPECT_EQ(shown.cells, expected);
      // The rule said under the table.
      const std::string rule = minimum == 0 ? std::string("(no minimum)")
                                            : "at least " + std::to_string(minimum) + (minimum == 1 ? " game " : " games ");
      EXPECT_NE(section.find(rule), std::string::npos) << section;
      size_t tied = 0;
      for (size_t i = 10; i < passing.size() && passing[i] == passing[9]; ++i) ++tied;
      if (tied > 0) {
        EXPECT_NE(section.find(std::to_string(tied) + " more " + (b.goalies ? "goalie" : "skater")), std::string::npos)
            << section;
      } else {
        EXPECT_EQ(section.find(" more "), std::string::npos) << section;
      }
    }
  }
}

// --qualify takes a number of games and nothing else.
TEST(SiteIndex, QualifyTakesOnlyANumberOfGames) {
  fixture::TempDir dir;
  tiedLeague().writeTo(dir.path() / "L");
  for (const char* bad : {"", "-1", "x", "12a", "10000"}) {
    SCOPED_TRACE(bad);
    const ToolRun run = tooltest::run("rinktool-site", {"--dir", "L", "--output", "site", "--qualify", bad}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--qualify"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "site"));
  }
}

// The chart's team names are text: a tag in a name is escaped inside the SVG's <text>, a code
// page 437 byte is UTF-8; every team has its row.
TEST(SiteIndex, ChartNamesAreText) {
  fixture::TempDir dir;
  fixture::League l(5);
  l.team(0, "ACE", "<script>x</script>").team(1, "BEA", "J\x94rg & \"Co\"").team(2, "CAT", "Cats");
  l.teamByte(0, TEAMWINS, 2).teamWord(1, GOALSSCORED, 3);
  l.writeTo(dir.path() / "L");
  const std::string page = indexOf(dir.path() / "L", {});
  const std::string svg = between(page, "<svg", "</svg>");
  ASSERT_FALSE(svg.empty());
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_NE(svg.find(">&lt;script&gt;x&lt;/script&gt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find(">J\xC3\xB6rg &amp; &quot;Co&quot;</text>"), std::string::npos) << svg;
  EXPECT_EQ(sitetest::withoutSiteScript(page).find("<script"), std::string::npos);
}

}  // namespace
