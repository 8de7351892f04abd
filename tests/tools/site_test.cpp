// rinktool-site run as a program: its tables hold what the export writes for the same list,
// the league's texts are shown as text, and no output folder reaches the league's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "db/os_files.h"
#include "db/player_layout.h"
#include "db/team_layout.h"
#include "site/sort_script.h"
#include "stats/columns.h"
#include "support/league.h"
#include "tools/site_tables.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using sitetest::csvTable;
using sitetest::htmlTable;
using tooltest::ToolRun;

ToolRun site(const std::vector<std::string>& args, const fs::path& cwd) { return tooltest::run("rinktool-site", args, cwd); }
ToolRun exportTool(const std::vector<std::string>& args, const fs::path& cwd) {
  return tooltest::run("rinktool-export", args, cwd);
}

// A small league with a snapshot, names that need escaping and converting, a goalie.
fixture::League hostileLeague() {
  fixture::League l(28);
  l.team(0, "ACE", "Aces & <Co>").team(1, "BEA", "Bears \"B\"").team(2, "CAT", "Cats");
  const uint16_t script = l.player(0, 11, 'C', "<script>", "'x'</script>");
  const uint16_t jorg = l.player(1, 21, 'L', "J\x94rg", "M\x81ller & Sons");
  const uint16_t plain = l.player(2, 31, 'D', "Tim", "Ames");
  const uint16_t goalie = l.player(0, 1, 'G', "Gus", "Goal");
  l.stat(script, GAMESPLAYED, 10).stat(script, GOALS, 5).stat(script, ASSISTS, 3).stat(script, SHOTS, 30);
  l.stat(jorg, GAMESPLAYED, 9).stat(jorg, GOALS, 2).stat(jorg, ASSISTS, 7).stat(jorg, SHOTS, 7);
  l.stat(plain, GAMESPLAYED, 4).stat(plain, PLUSMINUS, -3);
  l.stat(goalie, GAMESPLAYED, 8);
  l.teamByte(0, TEAMWINS, 6).teamByte(1, TEAMWINS, 3).teamByte(2, TEAMTIES, 2);
  l.snapshot();
  l.stat(script, GOALS, 9).oldStat(jorg, GOALS, 5).teamByte(0, TEAMWINS, 8);
  return l;
}

const char* const LISTS[] = {"players", "goalies", "teams"};

// Every table of every page, in the season, the play-offs and Changes, holds for each of its
// columns the cells the export's CSV has for that column of the same list, in the same order.
TEST(SiteTables, EveryCellIsTheExportsValue) {
  fixture::TempDir dir, out;
  hostileLeague().writeTo(dir.path());
  const std::vector<std::vector<std::string>> modes = {{}, {"--playoffs"}, {"--changes"}, {"--playoffs", "--changes"}};
  for (const auto& mode : modes) {
    std::vector<std::string> args = {"--dir", dir.path().string(), "--output", (out.path() / "site").string()};
    args.insert(args.end(), mode.begin(), mode.end());
    const ToolRun run = site(args, out.path());
    ASSERT_EQ(run.status, 0) << run.err;
    for (int16_t kind = 0; kind < 3; ++kind) {
      const std::string file = std::string(LISTS[kind]) + ".html";
      const std::string page = fixture::readText(out.path() / "site" / file);
      for (int16_t p = 0; p < SORTTABLE[kind].PAGECOUNT; ++p) {
        SCOPED_TRACE(file + " page " + std::to_string(p + 1) + " mode " + std::to_string(mode.size()) +
                     (mode.empty() ? "" : " " + mode.back()));
        std::vector<std::string> exportArgs = {"--dir", dir.path().string(), "--list", LISTS[kind], "--all",
                                               "--page", std::to_string(p + 1), "--format", "csv"};
        for (const std::string& m : mode)
          if (m != "--changes" || SORTTABLE[kind].CHANGESALLOWED[p]) exportArgs.push_back(m);
        const ToolRun csv = exportTool(exportArgs, out.path());
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto expected = csvTable(csv.out);
        const auto shown = htmlTable(page, file, p + 1);
        ASSERT_GE(shown.size(), 4u);
        for (const auto& [column, cells] : shown) {
          ASSERT_TRUE(expected.count(column)) << "no CSV column '" << column << "'";
          EXPECT_EQ(cells, expected.at(column)) << "column " << column;
        }
      }
    }
  }
}

// The league's texts are text: no tag of a name reaches the markup, code page 437 bytes are
// UTF-8, and the title given on the command line is escaped alike.
TEST(SiteTables, LeagueTextIsEscapedAndConverted) {
  fixture::TempDir dir, out;
  hostileLeague().writeTo(dir.path());
  const ToolRun run = site({"--dir", dir.path().string(), "--output", "site", "--title", "<b>Winter</b>"}, out.path());
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* file : {"players.html", "goalies.html", "teams.html"}) {
    SCOPED_TRACE(file);
    const std::string page = fixture::readText(out.path() / "site" / file);
    // The page's one script is the site's own sort script, once; no name adds another.
    EXPECT_EQ(sitetest::withoutSiteScript(page).find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;Winter&lt;/b&gt;"), std::string::npos);
  }
  const std::string players = fixture::readText(out.path() / "site" / "players.html");
  EXPECT_NE(players.find("&lt;script&gt; &#39;x&#39;&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(players.find("J\xC3\xB6rg M\xC3\xBCller &amp; Sons"), std::string::npos);
  const std::string teams = fixture::readText(out.path() / "site" / "teams.html");
  EXPECT_NE(teams.find("Aces &amp; &lt;Co&gt;"), std::string::npos);
  EXPECT_NE(teams.find("Bears &quot;B&quot;"), std::string::npos);
}

// An output folder that is the league's folder by any name, or one of the editor's own, is
// refused with status 2 and nothing anywhere changes; a page name in the site folder planted
// as a link onto a game file is refused before any page is put in place.
TEST(SiteOutput, NeverReachesTheLeague) {
  fixture::TempDir root;
  const fs::path league = root.path() / "L", other = root.path() / "other";
  hostileLeague().writeTo(league);
  fs::create_directory(league / ".rinktool-backup");
  fs::create_directory_symlink("L", root.path() / "alias");
  fs::create_directory(other);
  fs::create_symlink("../L/key.db", other / "teams.html");
  std::ofstream(other / "notes.txt") << "kept";
  const auto before = tooltest::folderBytes(league);
  struct Case {
    std::string out, refusal;
  } const cases[] = {
      {"L", "is the league's folder"},
      {"L/.", "is the league's folder"},
      {"alias", "is the league's folder"},
      {"L/.rinktool-backup", "'L/.rinktool-backup' is one of the editor's own files"},
      {"L/.rinktool-backup/site", "'L/.rinktool-backup/site' is one of the editor's own files"},
      {"other", "is a game file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    const ToolRun run = site({"--dir", "L", "--output", c.out}, root.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    EXPECT_EQ(tooltest::folderBytes(league), before);
  }
  EXPECT_TRUE(fs::is_empty(league / ".rinktool-backup"));
  // The refused site folder: no page put in place, no temporary left, the user's file kept.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(other)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "teams.html"}));
  // Once the link is gone the site is written beside the user's file, which is left alone.
  fs::remove(other / "teams.html");
  ASSERT_EQ(site({"--dir", "L", "--output", "other"}, root.path()).status, 0);
  for (const char* file : {"players.html", "goalies.html", "teams.html", "style.css"})
    EXPECT_TRUE(fs::is_regular_file(other / file)) << file;
  EXPECT_EQ(fixture::readText(other / "notes.txt"), "kept");
  EXPECT_EQ(tooltest::folderBytes(league), before);
}

// Bad input is answered as the export answers it: the same line and status for the same
// league, and for a site folder that cannot be one the export's kind of line; nothing is
// written anywhere.
TEST(SiteOutput, BadInputGetsTheExportsAnswer) {
  fixture::TempDir root;
  const fs::path league = root.path() / "L";
  hostileLeague().writeTo(league);
  fixture::League(4).writeTo(root.path() / "damaged");
  fs::remove(root.path() / "damaged" / "season.db");
  std::ofstream(root.path() / "file") << "a file";
  fs::create_directory(root.path() / "locked");
  // Another user may read the league but not write the folder: root writes any, so the
  // case runs as nobody.
  fs::permissions(root.path(), fs::perms(0755));
  for (const auto& e : fs::recursive_directory_iterator(root.path()))
    fs::permissions(e.path(), e.is_directory() ? fs::perms(0755) : fs::perms(0644));
  const std::string nobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (geteuid() != 0) fs::permissions(root.path() / "locked", fs::perms(0555));
  struct Case {
    const char* what;
    std::vector<std::string> site, exportArgs;  // the export's run gives the expected line
    int status;
    std::string line;                            // when no export run: the site's line
    bool asNobody = false;
  } const cases[] = {
      {"a missing league", {"--dir", "missing", "-o", "out"}, {"--dir", "missing"}, 1, ""},
      {"a league without its season file", {"--dir", "damaged", "-o", "out"}, {"--dir", "damaged"}, 1, ""},
      {"a folder that is no league", {"--dir", "locked", "-o", "out"}, {"--dir", "locked"}, 1, ""},
      {"the site folder a game file", {"--dir", "L", "-o", "L/key.db"}, {"--dir", "L", "--output", "L/key.db"}, 2, ""},
      {"the site folder a file", {"--dir", "L", "-o", "file"}, {}, 1,
       "rinktool-site: Couldn't write the site into 'file': not a folder; nothing written\n"},
      {"the site folder under a file", {"--dir", "L", "-o", "file/site"}, {}, 1,
       "rinktool-site: Couldn't make the folder 'file/site': Not a directory; nothing written\n"},
      {"a site folder nobody else may write", {"--dir", "L", "-o", "locked"}, {}, 1,
       "rinktool-site: Couldn't open 'locked/index.html' for writing: Permission denied; nothing written\n", true},
  };
  const auto before = tooltest::folderBytes(league);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asNobody && geteuid() == 0) fs::permissions(root.path() / "locked", fs::perms(0755));
    const ToolRun run = tooltest::runProgram(tooltest::toolPath("rinktool-site"), c.site, root.path(),
                                             "ASAN_OPTIONS=detect_leaks=0 " + (c.asNobody ? nobody : std::string()));
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string expected = c.line;
    if (!c.exportArgs.empty()) {
      const ToolRun csv = exportTool(c.exportArgs, root.path());
      EXPECT_EQ(csv.status, c.status) << csv.err;
      expected = csv.err;
      // The export's usage errors end with a hint of its own name.
      for (size_t at; (at = expected.find("rinktool-export")) != std::string::npos;) expected.replace(at, 15, "rinktool-site");
    }
    EXPECT_EQ(run.err, expected);
    EXPECT_FALSE(fs::exists(root.path() / "out"));
    EXPECT_TRUE(fs::is_empty(root.path() / "locked"));
    EXPECT_EQ(fixture::readText(root.path() / "file"), "a file");
    EXPECT_EQ(tooltest::folderBytes(league), before);
  }
}

// It publishes only saved files: a save waiting (its manifest present) stops it with 1
// before anything is written; an editor merely open on the league (its lock held) does not.
TEST(SiteOutput, ASaveWaitingStopsItAnOpenEditorDoesNot) {
  fixture::TempDir root;
  const fs::path league = root.path() / "L";
  hostileLeague().writeTo(league);
  std::ofstream(league / ".rinktool-save") << "rinktool-save 9";  // one of a later program's
  const auto before = tooltest::folderBytes(league);
  ToolRun run = site({"--dir", "L", "-o", "site"}, root.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("rinktool-site: '.rinktool-save' is waiting"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("; nothing written"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(root.path() / "site"));
  EXPECT_EQ(tooltest::folderBytes(league), before);

  fs::remove(league / ".rinktool-save");
  ASSERT_EQ(LOCKFOLDER(league.string()), FOLDERLOCK::HELD);  // as an editor open on it holds it
  run = site({"--dir", "L", "-o", "site"}, root.path());
  UNLOCKFOLDER();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(root.path() / "site" / "players.html"));
}

}  // namespace
