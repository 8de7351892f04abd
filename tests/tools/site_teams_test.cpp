// The team pages and schedule.html of rinktool-site: each team's lists are the export's
// for --team CODE, its lines what the line editor shows, its games the schedule's; every link
// leads to a page that was written; a hostile league's codes name no file and its texts stay
// text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "db/names.h"
#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "export/writers.h"
#include "lines/line_editor.h"
#include "lines/line_tables.h"
#include "site/html.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "support/league.h"
#include "tools/site_tables.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ToolRun;

ToolRun site(const std::vector<std::string>& args, const fs::path& cwd) { return tooltest::run("rinktool-site", args, cwd); }

// Codes that must never name a file or reach the markup unescaped, two codes the export
// cannot tell apart (equal ignoring case), a code with a byte above 127, hostile names; a few
// players, lines with an empty position, a byte naming no rostered player, and a schedule.
fixture::League hostileLeague() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces & <Co>")
      .team(1, "../x", "<script>x</script>")
      .team(2, "A/B", "Bears \"B\" 'q'")
      .team(3, "ab", "J\x94rg's")
      .team(4, "AB", "M\x81nchen & Co")
      .team(5, "\x94X", "");
  const uint16_t script = l.player(0, 11, 'C', "<script>", "'x'</script>");
  const uint16_t jorg = l.player(0, 21, 'L', "J\x94rg", "M\x81ller & Sons");
  l.player(0, 1, 'G', "Gus", "Goal");
  l.player(1, 31, 'D', "Tim", "Ames");
  l.player(1, 30, 'G', "Ned", "Net");
  l.player(3, 12, 'R', "Ann", "Case");
  l.player(4, 13, 'R', "Bob", "Case");
  l.stat(script, GAMESPLAYED, 10).stat(script, GOALS, 5).stat(jorg, GAMESPLAYED, 9).stat(jorg, ASSISTS, 7);
  l.teamByte(0, TEAMWINS, 6).teamByte(1, TEAMWINS, 3);
  fixture::validLines(l, 0);
  const size_t lines = LINEBLOCK;
  l.teams[lines + 1] = NOPLAYER;  // forward line 1, position 2: empty
  l.teams[lines + 2] = 200;       // position 3: no roster slot
  l.teams[lines + 3] = 9;         // forward line 2, position 1: an empty roster slot
  l.teams[TEAMRECORDSIZE + lines] = 0;  // ../x: its first roster slot on forward line 1
  l.game(10, 2, 0, 1, 4, 2).game(10, 2, 2, 3).game(10, 3, 1, 0, 3, 3).game(11, 30, 4, 0, 1, 5);
  l.game(1, 15, 0, 99).game(3, 1, 5, 0, 2, 255);  // an index that names no team; one score missing
  l.scheduleEnd();
  l.game(3, 1, 0, 4, 7, 7);  // behind the end record, yet of a listed date: the screen lists it
  l.snapshot();
  l.stat(script, GOALS, 9).teamByte(0, TEAMWINS, 8);
  return l;
}

std::vector<std::string> htmlFiles(const fs::path& dir) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".html") files.push_back(e.path().filename().string());
  return files;
}

// Every table of a page that names its export arguments, as (opening position, arguments).
std::vector<std::pair<size_t, std::string>> exportTables(const std::string& page) {
  std::vector<std::pair<size_t, std::string>> tables;
  const std::regex open("<table [^>]*data-export=\"([^\"]*)\"");
  for (std::sregex_iterator m(page.begin(), page.end(), open), e; m != e; ++m)
    tables.push_back({static_cast<size_t>(m->position()), sitetest::unescape((*m)[1])});
  return tables;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  const std::regex word("\\S+");
  for (std::sregex_iterator m(s.begin(), s.end(), word), e; m != e; ++m) out.push_back(m->str());
  return out;
}

// Each team page's list tables hold, column by column, what the export writes as CSV for the
// arguments the table names, in the season, the play-offs and Changes; a team whose code the
// export cannot find it by has no such arguments, every other team has them on all four.
TEST(SiteTeamPages, ListsAreTheExportsForTheTeam) {
  fixture::TempDir dir, out;
  hostileLeague().writeTo(dir.path());
  const std::set<std::string> unnamed = {"team-3.html", "team-4.html", "team-5.html"};  // ab, AB, \x94X
  const std::vector<std::vector<std::string>> modes = {{}, {"--playoffs"}, {"--changes"}};
  for (const auto& mode : modes) {
    std::vector<std::string> args = {"--dir", dir.path().string(), "--output", "site"};
    args.insert(args.end(), mode.begin(), mode.end());
    const ToolRun run = site(args, out.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* file : {"team-ACE.html", "team-1.html", "team-3.html", "team-4.html", "team-5.html"}) {
      const std::string page = fixture::readText(out.path() / "site" / file);
      const auto tables = exportTables(page);
      EXPECT_EQ(tables.size(), unnamed.count(file) ? 0u : 4u) << file;
      EXPECT_EQ(page.find("<p class=\"note\">") != std::string::npos, unnamed.count(file) == 1) << file;
      for (const auto& [start, arguments] : tables) {
        SCOPED_TRACE(std::string(file) + " " + arguments + (mode.empty() ? "" : " " + mode[0]));
        std::vector<std::string> exportArgs = {"--dir", dir.path().string(), "--format", "csv"};
        for (const std::string& w : words(arguments)) exportArgs.push_back(w);
        const int16_t kind = arguments.find("goalies") != std::string::npos ? KINDGOALIES : KINDPLAYERS;
        const int page1 = arguments.find("--page 1") != std::string::npos;
        for (const std::string& m : mode)
          if (m != "--changes" || SORTTABLE[kind].CHANGESALLOWED[page1 ? 0 : 1]) exportArgs.push_back(m);
        const ToolRun csv = tooltest::run("rinktool-export", exportArgs, out.path());
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto expected = sitetest::csvTable(csv.out);
        const auto shown = sitetest::tableColumns(page, start);
        ASSERT_GE(shown.size(), 4u);
        ASSERT_FALSE(expected.empty());
        for (const auto& [column, cells] : shown) {
          ASSERT_TRUE(expected.count(column)) << "no CSV column '" << column << "'";
          EXPECT_EQ(cells, expected.at(column)) << "column " << column;
        }
      }
    }
  }
  // The rows are the team's: ACE's skaters, not the league's.
  const auto ace = sitetest::htmlTable(fixture::readText(out.path() / "site" / "team-ACE.html"), "players.html", 1);
  ASSERT_TRUE(ace.count("team"));
  EXPECT_EQ(ace.at("team"), (std::vector<std::string>(2, "ACE")));
}

// Every link of every page, in the sample league and the hostile one, leads to a file that
// was written (and an anchor to an id of its page); teams.html links every team's page.
TEST(SiteTeamPages, EveryLinkResolves) {
  fixture::TempDir sample, hostile, out;
  tooltest::sampleLeague(sample.path());
  hostileLeague().writeTo(hostile.path());
  for (const fs::path& league : std::vector<fs::path>{sample.path(), hostile.path()}) {
    SCOPED_TRACE(league.string());
    const fs::path siteDir = out.path() / league.filename();
    const ToolRun run = site({"--dir", league.string(), "--output", siteDir.string()}, out.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::regex href("href=\"([^\"]*)\""), id("id=\"([^\"]*)\"");
    std::map<std::string, std::set<std::string>> ids;
    for (const std::string& file : htmlFiles(siteDir)) {
      const std::string page = fixture::readText(siteDir / file);
      for (std::sregex_iterator m(page.begin(), page.end(), id), e; m != e; ++m) ids[file].insert((*m)[1]);
    }
    size_t links = 0;
    for (const std::string& file : htmlFiles(siteDir)) {
      const std::string page = fixture::readText(siteDir / file);
      for (std::sregex_iterator m(page.begin(), page.end(), href), e; m != e; ++m, ++links) {
        const std::string target = sitetest::unescape((*m)[1]);
        const size_t hash = target.find('#');
        const std::string name = hash == std::string::npos ? target : target.substr(0, hash);
        const std::string resolved = name.empty() ? file : name;
        EXPECT_TRUE(fs::is_regular_file(siteDir / resolved)) << file << " links " << target;
        if (hash != std::string::npos) {
          EXPECT_TRUE(ids[resolved].count(target.substr(hash + 1))) << file << " links " << target;
        }
      }
    }
    EXPECT_GT(links, 0u);
    // Every team page is reached from the teams overview, and only team pages are team-*.
    const std::string teams = fixture::readText(siteDir / "teams.html");
    for (const std::string& file : htmlFiles(siteDir))
      if (file.rfind("team-", 0) == 0) {
        EXPECT_NE(teams.find("href=\"" + file + "\""), std::string::npos) << file;
      }
    EXPECT_NE(fixture::readText(siteDir / "players.html").find("href=\"schedule.html\""), std::string::npos);
  }
}

// Each line of a team page holds, position by position, what the line editor's own cell
// gives for the team's line block: the player who stands there, " ? " or "!! ".
TEST(SiteTeamPages, LinesAreTheLineEditors) {
  fixture::TempDir dir, out;
  const fixture::League league = hostileLeague();
  league.writeTo(dir.path());
  ASSERT_EQ(site({"--dir", dir.path().string(), "--output", "site"}, out.path()).status, 0);
  league.install();
  bool empty = false, broken = false;
  for (int16_t team : {0, 1}) {
    const std::string page = fixture::readText(out.path() / "site" / rinksite::teamPageFile(team));
    const uint8_t* record = TEAMRECORD(TEAMTABLE, team);
    std::map<std::string, std::vector<std::string>> shown;  // line label -> its cells
    for (size_t at = page.find("<table class=\"lines\">"); at != std::string::npos;
         at = page.find("<table class=\"lines\">", at + 1))
      for (const auto& row : sitetest::tableRows(page, at)) shown[row.at(0)] = {row.begin() + 1, row.end()};
    ASSERT_EQ(shown.size(), static_cast<size_t>(LINECOUNT));
    for (int line = 0; line < LINECOUNT; ++line) {
      SCOPED_TRACE(std::string(LINETEXT1[line]) + " of team " + std::to_string(team));
      const std::vector<std::string>& cells = shown.at(LINETEXT1[line]);
      const int positions = LINELABEL(line)[LINEPOSITIONS];
      ASSERT_GE(cells.size(), static_cast<size_t>(positions));
      for (int p = 0; p < positions; ++p) {
        const LINECELL cell = LINECELLOF(record, record[LINEBLOCK + LINEFIRSTSLOT(line) + p]);
        std::string text = cell.TEXT;
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        if (cell.PLAYER >= 0) text += " " + console::cp437ToUtf8(PLAYERNAME(static_cast<uint16_t>(cell.PLAYER)));
        empty |= text == "?";
        broken |= cell.BROKEN;
        EXPECT_EQ(cells[p], text) << "position " << p + 1;
      }
      for (size_t p = positions; p < cells.size(); ++p) EXPECT_EQ(cells[p], "");
    }
  }
  EXPECT_TRUE(empty && broken) << "the fixture shows an empty and a broken position";
  // A name from the league on a line is shown escaped and converted.
  const std::string ace = fixture::readText(out.path() / "site" / "team-ACE.html");
  EXPECT_NE(ace.find("J\xC3\xB6rg M\xC3\xBCller &amp; Sons"), std::string::npos);
}

// A team's games are the schedule's games involving it, in date order, home when named first,
// the result from its side; schedule.html lists each date's games and marks those dates.
TEST(SiteSchedule, GamesAreTheSchedules) {
  fixture::TempDir dir, out;
  hostileLeague().writeTo(dir.path());
  ASSERT_EQ(site({"--dir", dir.path().string(), "--output", "site"}, out.path()).status, 0);
  const fs::path siteDir = out.path() / "site";
  // 28 team records: the season of 1993-94.
  const std::vector<std::vector<std::string>> aceGames = {
      {"Saturday, 2. October 1993", "home", "<script>x</script>", "4 \xE2\x80\x93 2 W"},
      {"Sunday, 3. October 1993", "away", "<script>x</script>", "3 \xE2\x80\x93 3 T"},
      {"Tuesday, 30. November 1993", "away", "M\xC3\xBCnchen & Co", "5 \xE2\x80\x93 1 W"},
      {"Saturday, 15. January 1994", "home", "?", ""},
      {"Tuesday, 1. March 1994", "away", "", ""},
      {"Tuesday, 1. March 1994", "home", "M\xC3\xBCnchen & Co", "7 \xE2\x80\x93 7 T"},
  };
  const std::string ace = fixture::readText(siteDir / "team-ACE.html");
  EXPECT_EQ(sitetest::tableRows(ace, ace.find("<table class=\"games\">")), aceGames);
  const std::string four = fixture::readText(siteDir / "team-4.html");
  EXPECT_EQ(sitetest::tableRows(four, four.find("<table class=\"games\">")),
            (std::vector<std::vector<std::string>>{
                {"Tuesday, 30. November 1993", "home", "Aces & <Co>", "1 \xE2\x80\x93 5 L"},
                {"Tuesday, 1. March 1994", "away", "Aces & <Co>", "7 \xE2\x80\x93 7 T"}}));

  const std::string schedule = fixture::readText(siteDir / "schedule.html");
  struct Day {
    std::string anchor;
    std::vector<std::vector<std::string>> games;
  } const days[] = {
      {"d1993-10-02",
       {{"Aces & <Co>", "<script>x</script>", "4 \xE2\x80\x93 2"}, {"Bears \"B\" 'q'", "J\xC3\xB6rg's", ""}}},
      {"d1993-10-03", {{"<script>x</script>", "Aces & <Co>", "3 \xE2\x80\x93 3"}}},
      {"d1993-11-30", {{"M\xC3\xBCnchen & Co", "Aces & <Co>", "1 \xE2\x80\x93 5"}}},
      {"d1994-01-15", {{"Aces & <Co>", "?", ""}}},
      {"d1994-03-01", {{"", "Aces & <Co>", ""}, {"Aces & <Co>", "M\xC3\xBCnchen & Co", "7 \xE2\x80\x93 7"}}},
  };
  std::set<std::string> marked;
  const std::regex gameDay("<td class=\"game-day\"><a href=\"#([^\"]*)\">");
  for (std::sregex_iterator m(schedule.begin(), schedule.end(), gameDay), e; m != e; ++m) marked.insert((*m)[1]);
  std::set<std::string> anchors;
  for (const Day& d : days) {
    SCOPED_TRACE(d.anchor);
    anchors.insert(d.anchor);
    const size_t heading = schedule.find("<h3 id=\"" + d.anchor + "\">");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_EQ(sitetest::tableRows(schedule, schedule.find("<table", heading)), d.games);
  }
  EXPECT_EQ(marked, anchors);
  // The calendar's weeks begin on Monday: 1 October 1993 was a Friday, 1 February 1994 a Tuesday.
  for (const auto& [month, leading] : {std::pair<std::string, size_t>{"October 1993", 4}, {"February 1994", 1}}) {
    const size_t at = schedule.find("<table class=\"calendar\">", schedule.find("<h2>" + month + "</h2>"));
    const auto weeks = sitetest::tableRows(schedule, at);
    ASSERT_FALSE(weeks.empty()) << month;
    std::vector<std::string> first(leading, "");
    for (size_t d = 1; first.size() < 7; ++d) first.push_back(std::to_string(d));
    EXPECT_EQ(weeks.front(), first) << month;
  }
}

// A hostile league writes only its pages, each a plain name inside OUT, and every text of it
// is shown as text: no tag of a name reaches the markup, cp437 bytes are UTF-8.
TEST(SiteTeamPages, HostileLeagueNamesNoFileAndStaysText) {
  fixture::TempDir root;
  hostileLeague().writeTo(root.path() / "L");
  fs::create_directory(root.path() / "out");
  ASSERT_EQ(site({"--dir", "L", "--output", "out/site"}, root.path()).status, 0);
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(root.path())) top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"L", "out"}));
  std::vector<std::string> outside;
  for (const auto& e : fs::recursive_directory_iterator(root.path() / "out"))
    if (e.path().parent_path() != root.path() / "out" / "site" && e.path() != root.path() / "out" / "site")
      outside.push_back(e.path().string());
  EXPECT_TRUE(outside.empty()) << outside.front();
  const std::regex safeName("(team-[A-Za-z0-9]+|index|players|goalies|teams|schedule)\\.html|style\\.css");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(root.path() / "out" / "site")) {
    const std::string name = e.path().filename().string();
    names.insert(name);
    EXPECT_TRUE(e.is_regular_file() && std::regex_match(name, safeName)) << name;
  }
  // The codes ../x, A/B, ab and AB, \x94X name no file; the plain unique one does.
  for (const char* file : {"team-ACE.html", "team-1.html", "team-2.html", "team-3.html", "team-4.html", "team-5.html"})
    EXPECT_TRUE(names.count(file)) << file;
  for (const auto& name : names) {
    if (name == "style.css") continue;
    SCOPED_TRACE(name);
    // The sort script's own table of the code page's letters holds such bytes in UTF-8.
    const std::string page = sitetest::withoutSiteScript(fixture::readText(root.path() / "out" / "site" / name));
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<Co>"), std::string::npos);
    EXPECT_EQ(page.find("\x94"), std::string::npos);
    EXPECT_EQ(page.find("\"B\""), std::string::npos);
  }
  const std::string teams = fixture::readText(root.path() / "out" / "site" / "teams.html");
  for (const char* shown : {"&lt;script&gt;x&lt;/script&gt;", "Bears &quot;B&quot; &#39;q&#39;", "J\xC3\xB6rg&#39;s",
                            "M\xC3\xBCnchen &amp; Co", "Aces &amp; &lt;Co&gt;"})
    EXPECT_NE(teams.find(shown), std::string::npos) << shown;
  const std::string one = fixture::readText(root.path() / "out" / "site" / "team-1.html");
  EXPECT_NE(one.find("--team ../x"), std::string::npos) << "the export finds ../x by its code";
  EXPECT_NE(one.find("<h1>&lt;script&gt;x&lt;/script&gt;</h1>"), std::string::npos);
}

}  // namespace
