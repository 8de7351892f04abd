// rinktool-site --where: every table of a list the filter fits holds the export's rows for
// the same filter and says so; the lists it does not fit are whole and say why; a mistake
// in the filter writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/league.h"
#include "tools/site_tables.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using tooltest::ToolRun;

struct WhereCase {
  const char* filter;
  const char* fits;      // the list kinds it fits, as data-export's --list names them
  const char* otherNote; // what the tables of the other kinds say
};

TEST(SiteWhere, EachTableHoldsTheExportsRowsForItsFilter) {
  fixture::TempDir dir;
  tooltest::sampleLeague(dir.path() / "L");
  const WhereCase cases[] = {
      {"P=D and GP>=20", "players goalies", "Filter not applied here: no column 'P' in the teams list"},
      {"W>=20 or GF<100", "teams", "Filter not applied here: no column '"},
      // T is the team in the player lists and the ties in the teams list, which take a number.
      {"T=ALD,ESG", "players goalies", "Filter not applied here: expected a number after '=' at 3"},
  };
  for (const WhereCase& c : cases) {
    SCOPED_TRACE(c.filter);
    const fs::path out = dir.path() / "out";
    fs::remove_all(out);
    const ToolRun run = tooltest::run("rinktool-site", {"--dir", "L", "--output", "out", "--where", c.filter}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    int filtered = 0, whole = 0;
    // The pages of each kind of table (the browser test reads every page of a filtered site).
    for (const char* file : {"index.html", "players.html", "goalies.html", "teams.html", "team-ALD.html"}) {
      const fs::path path = out / file;
      const std::string page = fixture::readText(path);
      const std::regex table("<table[^>]*data-export=\"([^\"]*)\"([^>]*)>");
      for (std::sregex_iterator m(page.begin(), page.end(), table), end; m != end; ++m) {
        const std::string args = sitetest::unescape((*m)[1]), rest = (*m)[2];
        SCOPED_TRACE(std::string(file) + ": " + args);
        std::smatch list, where;
        ASSERT_TRUE(std::regex_search(args, list, std::regex("--list (\\w+)")));
        const bool fits = std::string(" ") .append(c.fits).append(" ").find(" " + list[1].str() + " ") != std::string::npos;
        const bool named = std::regex_search(rest, where, std::regex("data-where=\"([^\"]*)\""));
        ASSERT_EQ(named && sitetest::unescape(where[1]).find(c.filter) != std::string::npos, fits) << rest;
        // The note over the table says what the filter did to it.
        const std::string before = page.substr(0, static_cast<size_t>(m->position()));
        const std::string note = before.substr(before.rfind("<p class=\"filter\">") + 18);
        EXPECT_EQ(sitetest::unescape(note.substr(0, note.find("</p>"))).rfind(fits ? std::string("Filter: ") + c.filter
                                                                                   : c.otherNote, 0), 0u);
        if (rest.find("data-rows") != std::string::npos) continue;  // the leaders: SiteIndex checks their heads
        std::vector<std::string> exportArgs = {"--dir", "L", "--format", "csv"};
        std::istringstream words(args);
        for (std::string w; words >> w;) exportArgs.push_back(w);
        if (named) exportArgs.insert(exportArgs.end(), {"--where", sitetest::unescape(where[1])});
        const ToolRun csv = tooltest::run("rinktool-export", exportArgs, dir.path());
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto expected = sitetest::csvTable(csv.out);
        const auto shown = sitetest::tableColumns(page, static_cast<size_t>(m->position()));
        for (const auto& [column, cells] : shown) {
          // A list no row passes is an empty table here and a header alone there.
          const auto found = expected.find(column);
          EXPECT_EQ(cells, found == expected.end() ? std::vector<std::string>{} : found->second) << column;
        }
        ++(fits ? filtered : whole);
      }
    }
    EXPECT_GT(filtered, 0);
    EXPECT_EQ(whole > 0, std::string(c.otherNote).size() > 0);
  }
}

// A board the filter leaves empty says that the filter emptied it (P=D keeps no goalie),
// not merely that no goalie has played enough; without a filter the games decide alone.
TEST(SiteWhere, ABoardTheFilterEmptiesSaysSo) {
  fixture::TempDir dir;
  tooltest::sampleLeague(dir.path() / "L");
  const struct {
    std::vector<std::string> extra;
    const char* says;
  } cases[] = {
      {{"--where", "P=D"}, "<p class=\"filter\">Filter: P=D</p>\n<p class=\"empty\">No goalie passes the filter and qualifies. "},
      {{"--qualify", "9999"}, "<h3>Save percentage</h3>\n<p class=\"empty\">No goalie qualifies. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    fs::remove_all(dir.path() / "out");
    std::vector<std::string> args = {"--dir", "L", "--output", "out"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolRun run = tooltest::run("rinktool-site", args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = fixture::readText(dir.path() / "out" / "index.html");
    const size_t save = page.find("<h3>Save percentage</h3>");
    ASSERT_NE(save, std::string::npos);
    EXPECT_NE(page.find(c.says, save), std::string::npos) << page.substr(save, 400);
  }
}

// A filter that cannot be read, or fits no list, is the export's usage error: nothing made.
TEST(SiteWhere, AMistakeInTheFilterWritesNothing) {
  fixture::TempDir dir;
  tooltest::sampleLeague(dir.path() / "L");
  const std::pair<const char*, const char*> cases[] = {
      {"GPP>=3", "rinktool-site: unknown column 'GPP' at 1\n"},
      {"GP>=", "rinktool-site: expected a value after '>=' at 5\n"},
      {"GP>=x", "rinktool-site: expected a number after '>=' at 5\n"},
  };
  for (const auto& [filter, message] : cases) {
    SCOPED_TRACE(filter);
    const ToolRun run = tooltest::run("rinktool-site", {"--dir", "L", "--output", "out", "--where", filter}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, message);
    const ToolRun exported = tooltest::run("rinktool-export", {"--dir", "L", "--where", filter}, dir.path());
    EXPECT_EQ(exported.err, std::string(message).replace(0, 13, "rinktool-export"));
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
  }
}

}  // namespace
