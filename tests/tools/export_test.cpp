// rinktool-export, run as a program on leagues written by the fixture, against the editor
// itself: the text output must be the editor's W output byte for byte, and the CSV and
// JSON values must be the numbers the rows show.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "browser/event.h"
#include "console/backend.h"
#include "db/player_layout.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "support/league.h"
#include "support/scripted_backend.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

std::string exportBinary() { return RINKTOOL_EXPORT; }

using tooltest::quote;
using tooltest::ToolRun;

// Runs the tool with args in folder cwd; standard output and error are kept apart.
ToolRun runTool(const std::vector<std::string>& args, const fs::path& cwd) {
  return tooltest::runProgram(exportBinary(), args, cwd);
}

std::vector<std::string> split(const std::string& s, const std::string& by) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t next = s.find(by, at);
    if (next == std::string::npos) break;
    parts.push_back(s.substr(at, next - at));
    at = next + by.size();
  }
  if (at < s.size()) parts.push_back(s.substr(at));
  return parts;
}

// A CSV record split into fields (quoted fields unquoted).
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string f;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') f += '"', ++i;
      else if (c == '"') quoted = false;
      else f += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(f);
      f.clear();
    } else {
      f += c;
    }
  }
  fields.push_back(f);
  return fields;
}

// Team 0 "Aces" (ACE), 1 "Bears" (BEA), 2 "Cats" (CAT), the rest "Team n"; skaters with
// tied goals, goalies, statistics in both blocks, ratings, and a snapshot that differs.
fixture::League league(bool snapshot = true) {
  fixture::League l(28);
  l.team(0, "ACE", "Aces").team(1, "BEA", "Bears").team(2, "CAT", "Cats");
  struct Skater {
    int team, jersey;
    char pos;
    const char *first, *last;
    int16_t gp, g, a, pim, pm, ppg, shg, shots;
  };
  const Skater skaters[] = {
      {0, 11, 'C', "Al", "Zed", 10, 5, 2, 12, -3, 1, 0, 30},
      {0, 12, 'L', "Bo", "Young", 10, 5, 7, 4, 5, 2, 1, 15},
      {0, 13, 'R', "Cy", "Xu", 9, 3, 3, 0, 0, 0, 0, 0},
      {0, 14, 'D', "Di", "Webb", 10, 7, 1, 30, 2, 3, 0, 21},
      {0, 15, 'D', "Ed", "Young", 8, 5, 0, 2, -1, 0, 0, 3},
      {1, 21, 'C', "J\x94rg", "M\x81ller", 10, 4, 4, 6, 1, 1, 1, 12},
      {1, 22, 'L', "Pat", "O,Neil \"Jr\"", 10, 2, 9, 8, 0, 0, 0, 9},
      {2, 31, 'R', "Tim", "Ames", 10, 1, 1, 100, -7, 0, 0, 1},
  };
  int n = 0;
  for (const Skater& s : skaters) {
    const uint16_t k = l.player(s.team, s.jersey, s.pos, s.first, s.last);
    const int16_t words[] = {s.gp, s.g, s.a, 0, s.ppg, s.shg, s.pim, s.shots, s.pm};
    for (int i = 0; i < 9; ++i) {
      if (i == 3) continue;  // points: derived at start-up
      l.stat(k, 2 * i, words[i]);
      l.stat(k, SKATERPLAYOFFS + 2 * i, static_cast<int16_t>(words[i] / 2 + n % 3));
    }
    for (int a = 1; a < SKATERATTBYTES; ++a) l.att(k, a, static_cast<uint8_t>((a * 7 + n * 3) % 16));
    l.att(k, SHOOTS, static_cast<uint8_t>(n % 3));
    ++n;
  }
  struct Goalie {
    int team, jersey;
    const char *first, *last;
    int16_t gp, w, l, t, so, en, min, ga, sa;
  };
  const Goalie goalies[] = {
      {0, 1, "Gus", "Goal", 2, 1, 1, 0, 0, 1, 120, 7, 60},
      {0, 30, "Hal", "Net", 8, 5, 2, 1, 2, 0, 480, 15, 240},
      {1, 35, "Ivo", "Pad", 10, 4, 4, 2, 1, 0, 600, 30, 0},
  };
  for (const Goalie& g : goalies) {
    const uint16_t k = l.player(g.team, g.jersey, 'G', g.first, g.last);
    const int16_t words[] = {g.gp, g.w, g.l, g.t, g.so, g.en, g.min, g.ga, 0, g.sa};
    for (int i = 0; i < 10; ++i) {
      if (i == 8) continue;  // goals-against average: derived at start-up
      l.stat(k, 2 * i, words[i]);
      l.stat(k, GOALIEPLAYOFFS + 2 * i, static_cast<int16_t>(words[i] / 3));
    }
    for (int a = 1; a < GOALIEATTBYTES; ++a) l.att(k, a, static_cast<uint8_t>((a * 5 + g.jersey) % 16));
    l.att(k, GLOVEHAND, g.jersey % 2 ? 1 : 0);
  }
  for (int t = 0; t < 3; ++t) {
    const int b[] = {0, TEAMPLAYOFFS};
    for (int block : b) {
      const int s = block ? 2 : 1;
      l.teamByte(t, block + TEAMGAMESPLAYED, static_cast<uint8_t>((10 + t) / s));
      l.teamByte(t, block + TEAMWINS, static_cast<uint8_t>((6 - t) / s));
      l.teamByte(t, block + TEAMLOSSES, static_cast<uint8_t>((3 + t) / s));
      l.teamByte(t, block + TEAMTIES, static_cast<uint8_t>(1 + t));
      l.teamWord(t, block + GOALSSCORED, static_cast<int16_t>((40 - 5 * t) / s));
      l.teamWord(t, block + TEAMGOALSALLOWED, static_cast<int16_t>((30 + 4 * t) / s));
      l.teamWord(t, block + TEAMPOWERPLAYGOALS, static_cast<int16_t>((9 - t) / s));
      l.teamWord(t, block + POWERPLAYADVANTAGES, static_cast<int16_t>(t == 2 ? 0 : 40 / s));
      l.teamWord(t, block + POWERPLAYGOALSALLOWED, static_cast<int16_t>((7 + t) / s));
      l.teamWord(t, block + SHORTHANDEDTIMES, static_cast<int16_t>(t == 1 ? 0 : 38 / s));
      l.teamWord(t, block + TEAMPENALTYMINUTES, static_cast<int16_t>((25 + 10 * t) / s));
    }
    for (int r = PENALTYKILLRATING; r <= OVERALLRATING; ++r)
      l.teamByte(t, r, static_cast<uint8_t>(40 + 7 * t + r % 9));
  }
  // Values whose sums leave 16 bits: the rows print them wrapped.
  const uint16_t big = l.player(2, 99, 'L', "Max", "Big");
  l.stat(big, GOALS, 30000).stat(big, ASSISTS, 10000).stat(big, SHOTS, 30001);
  l.teamWord(3, GOALSSCORED, 32000).teamWord(3, TEAMGOALSALLOWED, -2000);
  l.teamWord(3, TEAMPENALTYMINUTES, 4000).teamByte(3, TEAMGAMESPLAYED, 1);
  if (snapshot) {
    l.snapshot();
    // The snapshot: fewer goals and shots for some, one win and tie fewer, other PIM.
    for (uint16_t k = 0; k < 5 * KEYRECORDSIZE; k += KEYRECORDSIZE) {
      l.oldStat(k, GOALS, static_cast<int16_t>(k / KEYRECORDSIZE));
      l.oldStat(k, SHOTS, 4);
      l.oldStat(k, SKATERPLAYOFFS + ASSISTS, 1);
    }
    l.oldTeamByte(0, TEAMWINS, 5).oldTeamByte(1, TEAMTIES, 3).oldTeamByte(2, TEAMGAMESPLAYED, 8);
    l.oldTeamWord(0, TEAMPENALTYMINUTES, 10).oldTeamWord(1, SHORTHANDEDTIMES, 20);
    l.oldTeamWord(0, TEAMPLAYOFFS + GOALSSCORED, 5);
  }
  return l;
}

// The editor's own list output: the main loop on the scripted console, the keys, then W
// into a file of the folder.
std::string editorW(const fixture::League& l, const std::string& keys, const fs::path& dir) {
  l.install();
  fixture::InDir in(dir);
  console::ScopedScript script;
  script->keys(keys).keys("w").key(8).key(8).key(8).keys("w.txt").key(13);
  try {
    EVENT();
  } catch (const console::ScriptEnded&) {
  }
  return fixture::readText(dir / "w.txt");
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

struct WCase {
  const char* name;
  std::string keys;               // in the editor
  std::vector<std::string> args;  // to the tool
};
// A failing case reads as its name and input, not as bytes.
void PrintTo(const WCase& c, std::ostream* os) {
  *os << c.name << " (keys \"" << c.keys << "\", args";
  for (const auto& a : c.args) *os << " " << a;
  *os << ")";
}

class TextIsTheEditorsW : public ::testing::TestWithParam<WCase> {};

TEST_P(TextIsTheEditorsW, ByteForByte) {
  const WCase& c = GetParam();
  fixture::TempDir dir;
  const fixture::League l = league();
  l.writeTo(dir.path());
  std::vector<std::string> args = {"--dir", dir.path().string()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ToolRun r = runTool(args, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string w = editorW(l, c.keys, dir.path());
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(r.out, w);
}

// Sort keys: > moves the sort column on by one from the kind's start column (3 for players
// and goalies, 0 for teams).
INSTANTIATE_TEST_SUITE_P(
    Lists, TextIsTheEditorsW,
    ::testing::Values(
        WCase{"Defaults", "", {}},
        WCase{"SkaterRatings", "o", {"--page", "2"}},
        WCase{"GoalieRatingsOfBears", "p+o", {"--list", "goalies", "--page", "2", "--team", "bea"}},
        WCase{"TeamsPage3", "ppoo", {"--list", "teams", "--page", "3"}},
        WCase{"TeamsPlayoffsByPimDescending", "ppou" + repeat(">", 15) + "/",
              {"--list", "teams", "--page", "2", "--playoffs", "--sort", "PIM", "--desc"}},
        WCase{"TeamsChangesByPenaltyKilling", "ppoi" + repeat(">", 11),
              {"--list", "teams", "--page", "2", "--changes", "--sort", "penalty killing percentage"}},
        WCase{"SkaterChangesByGoalsDescending", "i>>/",
              {"--changes", "--sort", "goals", "--desc"}},
        WCase{"AllSkatersByPoints", "*>>>>", {"--all", "--sort", "PT"}},
        WCase{"AllSkatersPlayoffsChangesByPct", "*ui" + repeat(">", 10) + "/",
              {"--all", "--playoffs", "--changes", "--sort", "shooting percentage", "--desc"}},
        WCase{"AllGoaliesPlayoffsBySavePct", "p*u" + repeat(">", 11),
              {"--list", "goalies", "--all", "--playoffs", "--sort", "percentage of saves"}},
        WCase{"AllSkatersByTeamDescending", "*<<</", {"--all", "--sort", "team", "--desc"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers of every text row, after the prefix the row cuts to a fixed width, are the
// CSV values of the page's columns in order: both come from the same value access.
struct PageLayout {
  int16_t kind, page;
  size_t prefix;       // characters of the cut prefix
  int16_t firstValue;  // first column that is not in the prefix
};

// A CSV decimal as the scaled integer a row prints: "33.4" -> "334", "-0.5" -> "-5".
std::string scaled(const std::string& decimal) {
  std::string s;
  for (char c : decimal)
    if (c != '.') s += c;
  return std::to_string(std::stol(s));
}

TEST(ExportCsv, ValuesAreTheNumbersTheRowsShow) {
  fixture::TempDir dir;
  league().writeTo(dir.path());
  const PageLayout layouts[] = {{0, 0, 35, 4}, {0, 1, 16, 4}, {1, 0, 28, 4}, {1, 1, 32, 4},
                                {2, 0, 36, 1}, {2, 1, 36, 1}, {2, 2, 31, 1}};
  const char* kinds[] = {"players", "goalies", "teams"};
  for (const PageLayout& p : layouts) {
    for (int mode = 0; mode < 4; ++mode) {
      const bool playoffs = mode & 1, changes = mode & 2;
      if (changes && !SORTTABLE[p.kind].CHANGESALLOWED[p.page]) continue;
      std::vector<std::string> args = {"--dir", dir.path().string(), "--list", kinds[p.kind],
                                       "--page", std::to_string(p.page + 1), "--all"};
      if (playoffs) args.push_back("--playoffs");
      if (changes) args.push_back("--changes");
      const std::string what = std::string(kinds[p.kind]) + " page " +
                               std::to_string(p.page + 1) + " mode " + std::to_string(mode);
      ToolRun text = runTool(args, dir.path());
      args.insert(args.end(), {"--format", "csv"});
      ToolRun csv = runTool(args, dir.path());
      ASSERT_EQ(text.status, 0) << what << text.err;
      ASSERT_EQ(csv.status, 0) << what << csv.err;
      const auto rows = split(text.out, "\n");
      const auto records = split(csv.out, "\r\n");
      ASSERT_EQ(rows.size(), records.size()) << what;  // header line and header row too
      ASSERT_GT(rows.size(), 1u) << what;
      std::vector<int16_t> columns;
      for (int16_t c = p.firstValue; c < COLUMNROWS(p.kind); ++c)
        if (SORTTABLE[p.kind].REGULARCOLUMNS[c].PAGE == p.page) columns.push_back(c);
      for (size_t i = 1; i < rows.size(); ++i) {
        std::istringstream values(rows[i].substr(p.prefix));
        const auto fields = csvFields(records[i]);
        // and the key, the added columns and what the file holds
        ASSERT_EQ(fields.size(), static_cast<size_t>(COLUMNROWS(p.kind)) + (p.kind == KINDTEAMS ? 3 : 4)) << what;
        EXPECT_EQ(fields.back(), std::string(playoffs ? "playoffs" : "season") + (changes ? " changes" : "")) << what;
        for (int16_t c : columns) {
          std::string shown;
          values >> shown;
          const std::string& cell = fields[static_cast<size_t>(c)];
          const bool numeric = !cell.empty() && (std::isdigit(static_cast<unsigned char>(cell[0])) || cell[0] == '-');
          EXPECT_EQ(numeric ? scaled(cell) : cell, shown)
              << what << ", row " << i << ", column " << SORTTABLE[p.kind].TEXTS[c] << ": "
              << rows[i];
        }
        std::string rest;
        EXPECT_FALSE(values >> rest) << what << ": more numbers than columns in " << rows[i];
      }
    }
  }
}

TEST(ExportCsv, HeaderUnitsNamesAndQuoting) {
  fixture::TempDir dir;
  league(false).writeTo(dir.path());
  const ToolRun players = runTool({"--all", "--format", "csv", "--sort", "jersey number"}, dir.path());
  ASSERT_EQ(players.status, 0) << players.err;
  const auto records = split(players.out, "\r\n");
  ASSERT_EQ(records.size(), 10u);  // header and 9 skaters
  EXPECT_EQ(std::count(players.out.begin(), players.out.end(), '\n'), 10);
  EXPECT_EQ(split(players.out, "\n").size(), split(players.out, "\r\n").size());
  EXPECT_EQ(records[0].rfind("team,position,jersey number,name,games played,goals,assists,points,", 0), 0u)
      << records[0];
  // Al Zed: 5 goals in 30 shots is 16.7 per cent; hand byte 0 is R; agility byte 14 -> 95.
  EXPECT_EQ(csvFields(records[1]),
            (std::vector<std::string>{"ACE", "C", "11", "Al Zed", "10", "5", "2", "7", "12", "-3",
                                      "1", "0", "30", "16.7", "R", "60", "95", "50", "85",
                                      "40", "75", "30", "100", "55", "90", "45", "80", "35",
                                      "95", "0", "Al", "Zed", "season"}));
  // Code page 437 bytes come out as UTF-8; a comma and quotes are quoted.
  EXPECT_NE(records[6].find("J\xC3\xB6rg M\xC3\xBCller"), std::string::npos) << records[6];
  EXPECT_NE(records[7].find(",\"Pat O,Neil \"\"Jr\"\"\","), std::string::npos) << records[7];

  const ToolRun goalies = runTool({"--list", "goalies", "--all", "--format", "csv"}, dir.path());
  ASSERT_EQ(goalies.status, 0) << goalies.err;
  const auto g = split(goalies.out, "\r\n");
  ASSERT_EQ(g.size(), 4u);
  // Gus Goal: 7 allowed in 2 games -> 3.50; 53 saves of 60 -> .883; Ivo Pad: no shots -> 1.000.
  const auto gus = csvFields(g[1]);
  EXPECT_EQ(gus[3], "Gus Goal");
  EXPECT_EQ(gus[7], "3.50");
  EXPECT_EQ(gus[14], "0.883");
  EXPECT_EQ(gus[15], "L");
  EXPECT_EQ(csvFields(g[3])[14], "1.000");

  const ToolRun teams = runTool({"--list", "teams", "--format", "csv"}, dir.path());
  ASSERT_EQ(teams.status, 0) << teams.err;
  const auto t = split(teams.out, "\r\n");
  ASSERT_EQ(t.size(), 27u);  // header and 26 teams
  const auto aces = csvFields(t[1]), bears = csvFields(t[2]), cats = csvFields(t[3]);
  ASSERT_EQ(aces.size(), 29u);
  EXPECT_EQ(t[0].substr(t[0].size() - 32), ",over all,team_index,team,values");
  // The team's code joins the player lists' "team".
  EXPECT_EQ(aces[27], "ACE");
  EXPECT_EQ(aces[28], "season");
  EXPECT_EQ(aces[26], "0");
  EXPECT_EQ(cats[26], "2");
  EXPECT_EQ(aces[0], "Aces");
  EXPECT_EQ(aces[2], "13");     // 2 x 6 wins + 1 tie
  EXPECT_EQ(aces[8], "10");     // 40 - 30
  EXPECT_EQ(aces[11], "81.6");  // 1000 - R(7, 38) = 816
  EXPECT_EQ(aces[14], "22.5");  // R(9, 40)
  EXPECT_EQ(aces[16], "2.5");   // 25 minutes in 10 games: (250 + 5 + 1) / 10 = 25 tenths
  EXPECT_EQ(bears[11], "100.0");  // no short-handed times
  EXPECT_EQ(cats[14], "0.0");     // no advantages
}

TEST(ExportJson, ObjectsWithKeysAndEscapes) {
  fixture::TempDir dir;
  fixture::League l = league(false);
  const uint16_t odd = l.player(2, 40, 'C', std::string("Ctl\x01") + "\\", "Tab\tQ\"");
  l.writeTo(dir.path());
  const ToolRun r = runTool({"--all", "--format", "json", "--sort", "name"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.out.substr(0, 36), "{\n  \"values\": \"season\",\n  \"rows\": [\n");
  ASSERT_EQ(r.out.substr(r.out.size() - 6), "  ]\n}\n");
  auto lines = split(r.out, "\n");
  ASSERT_EQ(lines.size(), 15u);  // {, values, rows, 10 skaters, ], }
  lines.erase(lines.begin(), lines.begin() + 2);
  lines.pop_back();
  // By last name: Ames first; the added name columns last.
  EXPECT_EQ(lines[1].rfind("    {\"key\": 364, \"team\": \"CAT\", \"position\": \"R\", ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("\"name\": \"Tim Ames\", \"games played\": 10,"), std::string::npos);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 44), ", \"first_name\": \"Tim\", \"last_name\": \"Ames\"},");
  // 1 goal in 1 shot: the ratio rounds to the nearest, 1000 per mille.
  EXPECT_NE(lines[1].find("\"shooting percentage\": 100.0,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"shoots\": \"L\""), std::string::npos) << lines[1];
  bool found = false;
  for (const auto& line : lines)
    if (line.find("\"key\": " + std::to_string(odd) + ",") != std::string::npos) {
      found = true;
      EXPECT_NE(line.find("\"name\": \"Ctl\\u0001\\\\ Tab\\tQ\\\"\""), std::string::npos) << line;
    }
  EXPECT_TRUE(found);
  for (size_t i = 1; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i].back(), ',') << lines[i];
  EXPECT_EQ(lines[lines.size() - 2].back(), '}');

  const ToolRun teams = runTool({"--list", "teams", "--format", "json", "--sort", "GP", "--desc"}, dir.path());
  ASSERT_EQ(teams.status, 0) << teams.err;
  // Cats played 12, Bears 11, Aces 10; then the 23 teams without games, in name order Z-A.
  EXPECT_EQ(teams.out.rfind("{\n  \"values\": \"season\",\n  \"rows\": [\n    {\"team_index\": 2, \"name\": \"Cats\", \"games played\": 12, ", 0), 0u)
      << teams.out.substr(0, 200);
  EXPECT_NE(teams.out.find("\"over all\": "), std::string::npos);
  EXPECT_NE(teams.out.find(", \"team\": \"CAT\"},\n"), std::string::npos);

  // An empty list is an empty array; the field says what the list settings make of it.
  const ToolRun none = runTool({"--list", "goalies", "--team", "CAT", "--playoffs", "--format", "json"}, dir.path());
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "{\n  \"values\": \"playoffs\",\n  \"rows\": []\n}\n");
}

TEST(ExportJson, KeysAreUniqueColumnTexts) {
  // A JSON object with a key twice would lose a value in most readers.
  for (int16_t kind = 0; kind < 3; ++kind) {
    std::map<std::string, int> seen;
    for (int16_t c = 0; c < COLUMNROWS(kind); ++c) ++seen[SORTTABLE[kind].TEXTS[c]];
    seen["key"]++;
    seen["team_index"]++;
    seen["values"]++;  // and the added columns
    if (kind == KINDTEAMS) seen["team"]++;
    else seen["first_name"]++, seen["last_name"]++;
    for (const auto& [text, count] : seen) EXPECT_EQ(count, 1) << text << " in kind " << kind;
  }
}

// The names of the skaters of a CSV list, in list order.
std::vector<std::string> names(const std::string& csv) {
  std::vector<std::string> n;
  const auto records = split(csv, "\r\n");
  for (size_t i = 1; i < records.size(); ++i) n.push_back(csvFields(records[i])[3]);
  return n;
}

TEST(ExportSort, BothDirectionsWithTiesInNameOrder) {
  fixture::TempDir dir;
  league(false).writeTo(dir.path());
  // Aces: Webb 7, then Zed, Young (Bo), Young (Ed) with 5 goals, Xu 3.
  const ToolRun down = runTool({"--sort", "G", "--desc", "--format", "csv"}, dir.path());
  ASSERT_EQ(down.status, 0) << down.err;
  EXPECT_EQ(names(down.out),
            (std::vector<std::string>{"Di Webb", "Al Zed", "Ed Young", "Bo Young", "Cy Xu"}));
  const ToolRun up = runTool({"--sort", "goals", "--format", "csv"}, dir.path());
  ASSERT_EQ(up.status, 0) << up.err;
  EXPECT_EQ(names(up.out),
            (std::vector<std::string>{"Cy Xu", "Bo Young", "Ed Young", "Al Zed", "Di Webb"}));
  const ToolRun byName = runTool({"--format", "csv"}, dir.path());
  EXPECT_EQ(names(byName.out),
            (std::vector<std::string>{"Di Webb", "Cy Xu", "Bo Young", "Ed Young", "Al Zed"}));
}

// A sort key and the value a row shows come from the same definition of each computed
// statistic: sorted by one, the list's values of it never rise (descending), in every mode.
TEST(ExportSort, ComputedColumnsSortByTheValuesShown) {
  fixture::TempDir dir;
  const std::string generate = std::string(RINKTOOL_SAMPLE) + " " + quote(dir.path().string()) +
                               " >/dev/null 2>&1";
  ASSERT_EQ(std::system(generate.c_str()), 0);
  struct Column {
    const char* list;
    const char* text;
  };
  const Column computed[] = {{"players", "shooting percentage"},
                             {"teams", "points"},
                             {"teams", "goal difference"},
                             {"teams", "penalty killing percentage"},
                             {"teams", "power play percentage"},
                             {"teams", "average penalty minutes per game"}};
  for (const Column& c : computed) {
    for (int mode = 0; mode < 4; ++mode) {
      std::vector<std::string> args = {"--list", c.list, "--all", "--sort", c.text, "--desc",
                                       "--format", "csv"};
      if (mode & 1) args.push_back("--playoffs");
      if (mode & 2) args.push_back("--changes");
      const std::string what = std::string(c.text) + " mode " + std::to_string(mode);
      const ToolRun run = runTool(args, dir.path());
      ASSERT_EQ(run.status, 0) << what << run.err;
      const auto records = split(run.out, "\r\n");
      ASSERT_GT(records.size(), 2u) << what;
      const auto header = csvFields(records[0]);
      const size_t at = static_cast<size_t>(
          std::find(header.begin(), header.end(), c.text) - header.begin());
      ASSERT_LT(at, header.size()) << what;
      long previous = std::stol(scaled(csvFields(records[1])[at]));
      bool varied = false;
      for (size_t i = 2; i < records.size(); ++i) {
        const long value = std::stol(scaled(csvFields(records[i])[at]));
        EXPECT_LE(value, previous) << what << ", row " << i;
        varied = varied || value != previous;
        previous = value;
      }
      EXPECT_TRUE(varied) << what << ": a constant column shows no order";
    }
  }
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string message;  // a part of the one line on standard error
};
// A failing case reads as its name and input, not as bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name << " (args";
  for (const auto& a : c.args) *os << " " << a;
  *os << ")";
}

class ExportErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ExportErrors, OneLineAndStatus) {
  const ErrorCase& c = GetParam();
  fixture::TempDir dir;
  league(false).writeTo(dir.path());
  fixture::TempDir empty;
  std::vector<std::string> args;
  for (std::string a : c.args) args.push_back(a == "EMPTY" ? empty.path().string() : a);
  const ToolRun r = runTool(args, dir.path());
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind("rinktool-export: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportErrors,
    ::testing::Values(
        ErrorCase{"UnknownColumn", {"--sort", "speediness"}, 2, "unknown column 'speediness' for the players"},
        ErrorCase{"AmbiguousHeader", {"--list", "teams", "--sort", "PCT"}, 2,
                  "column 'PCT' is ambiguous for the teams: 'penalty killing percentage', 'power play percentage'"},
        ErrorCase{"AmbiguousSkaterHeader", {"--sort", "sht"}, 2, "'shots', 'shoots'"},
        ErrorCase{"NotASortColumn", {"--list", "teams", "--sort", "over all"}, 2, "can't be sorted by 'over all'"},
        ErrorCase{"UnknownTeam", {"--team", "XYZ"}, 2, "unknown team code 'XYZ'"},
        ErrorCase{"ChangesWithoutSnapshot", {"--changes"}, 1, "No teams.old and/or season.old"},
        ErrorCase{"ChangesOnRatings", {"--changes", "--page", "2"}, 2,
                  "page 2 of the players shows no changes (--changes works on page 1)"},
        ErrorCase{"ChangesOnTeamRatings", {"--list", "teams", "--changes", "--page", "3"}, 2,
                  "(--changes works on pages 1 and 2)"},
        ErrorCase{"PageOutOfRange", {"--list", "goalies", "--page", "3"}, 2, "the goalies have pages 1 to 2"},
        ErrorCase{"PageNotANumber", {"--page", "1x"}, 2, "page '1x' out of range"},
        ErrorCase{"BadOption", {"--sideways"}, 2, "unknown option '--sideways'"},
        ErrorCase{"MissingValue", {"--format"}, 2, "option '--format' needs a value"},
        ErrorCase{"BadFormat", {"--format", "xml"}, 2, "unknown format 'xml'"},
        ErrorCase{"BadList", {"--list", "referees"}, 2, "unknown list 'referees'"},
        ErrorCase{"AllAndTeam", {"--all", "--team", "ACE"}, 2, "exclude each other"},
        ErrorCase{"MissingFiles", {"--dir", "EMPTY"}, 1, "Couldn't open 'key.db'"},
        ErrorCase{"MissingFolder", {"--dir", "no/such/folder"}, 1, "Couldn't open folder 'no/such/folder'"},
        ErrorCase{"OutputIsAGameFile", {"--output", "TEAMS.DB"}, 2, "is a game file"},
        ErrorCase{"OutputUnwritable", {"--output", "no/such/folder/list.txt"}, 1,
                  "Couldn't open 'no/such/folder/list.txt' for writing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFiles, GameFilesAreNeverWritten) {
  fixture::TempDir dir;
  league().writeTo(dir.path());
  // A link under another name must not let the output reach a game file either.
  fs::create_symlink(dir.path() / "season.db", dir.path() / "stats.csv");
  std::map<std::string, std::pair<std::string, struct timespec>> before;
  auto snapshot = [&] {
    std::map<std::string, std::pair<std::string, struct timespec>> s;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().extension() != ".db" && e.path().extension() != ".old") continue;
      struct stat st {};
      stat(e.path().c_str(), &st);
      s[e.path().filename().string()] = {fixture::readText(e.path()), st.st_mtim};
    }
    return s;
  };
  before = snapshot();
  ASSERT_EQ(before.size(), 8u);
  const std::vector<std::vector<std::string>> runs = {
      {}, {"--list", "teams", "--changes", "--format", "csv"},
      {"--list", "goalies", "--all", "--playoffs", "--format", "json", "--output", "out.json"},
      {"--output", "stats.csv"}, {"--output", "key.db"}, {"--output", "Season.Old"}};
  for (const auto& args : runs) runTool(args, dir.path());
  EXPECT_EQ(runTool({"--output", "stats.csv"}, dir.path()).status, 2);
  const auto after = snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, file] : before) {
    EXPECT_EQ(after.at(name).first, file.first) << name;
    EXPECT_EQ(after.at(name).second.tv_sec, file.second.tv_sec) << name;
    EXPECT_EQ(after.at(name).second.tv_nsec, file.second.tv_nsec) << name;
  }
  EXPECT_NE(fixture::readText(dir.path() / "out.json").find("\"name\": \"Gus Goal\""), std::string::npos);
}

// The rule the editor's W uses too: a link that would create a save set, a game file's
// name in another folder and a hard link of a game file are all refused.
TEST(ExportFiles, OutputNeverReachesTheLeagueByAnyName) {
  fixture::TempDir dir, elsewhere;
  league().writeTo(dir.path());
  fs::create_symlink("key.07", dir.path() / "later.txt");
  fs::create_hard_link(dir.path() / "att.db", elsewhere.path() / "copy.txt");
  const std::string key = fixture::readText(dir.path() / "key.db"), att = fixture::readText(dir.path() / "att.db");
  for (const std::string& target : {(dir.path() / "later.txt").string(), (elsewhere.path() / "KEY.DB").string(),
                                    (elsewhere.path() / "copy.txt").string()}) {
    SCOPED_TRACE(target);
    const ToolRun run = runTool({"--dir", dir.path().string(), "--output", target}, elsewhere.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("'" + target + "' is a game file"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "key.07"));
  EXPECT_FALSE(fs::exists(elsewhere.path() / "KEY.DB"));
  EXPECT_EQ(fixture::readText(dir.path() / "att.db"), att);
  EXPECT_EQ(fixture::readText(dir.path() / "key.db"), key);
  // A harmless name beside them is written.
  EXPECT_EQ(runTool({"--dir", dir.path().string(), "--output", "list.txt"}, elsewhere.path()).status, 0);
  EXPECT_TRUE(fs::exists(elsewhere.path() / "list.txt"));
}

// The editor's own files beside the league are refused like the game files, however they
// are named: writing there would break every later save.
TEST(ExportFiles, OutputNeverReachesTheEditorsOwnFiles) {
  fixture::TempDir root;
  const fs::path dir = root.path() / "L", elsewhere = root.path() / "elsewhere";
  league().writeTo(dir);
  const fs::path kept = dir / ".rinktool-backup" / "2024-01-01_00-00-00";
  fs::create_directories(kept);
  fs::create_directories(elsewhere);
  std::ofstream(kept / "notes.txt") << "kept notes";
  fs::create_symlink(kept / "notes.txt", elsewhere / "link.txt");
  fs::create_hard_link(kept / "notes.txt", elsewhere / "hard.txt");
  const std::string targets[] = {
      (dir / ".rinktool-save").string(),
      (dir / ".rinktool-lock").string(),
      (dir / ".rinktool-journal").string(),
      (kept / "notes.txt").string(),
      "../L/.rinktool-backup/2024-01-01_00-00-00/notes.txt",
      "../L/.rinktool-backup/new.txt",
      "link.txt",
      "hard.txt",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const ToolRun run = runTool({"--dir", dir.string(), "--output", target}, elsewhere);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "rinktool-export: '" + target +
                           "' is one of the editor's own files; the league's files are never written"
                           " (see rinktool-export --help)\n");
  }
  for (const char* name : {".rinktool-save", ".rinktool-lock", ".rinktool-journal"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_FALSE(fs::exists(kept.parent_path() / "new.txt"));
  EXPECT_EQ(fixture::readText(kept / "notes.txt"), "kept notes");
  EXPECT_TRUE(fs::is_symlink(elsewhere / "link.txt"));
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(root.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n.find(".out-") != std::string::npos; }), 0);
}

// An existing file is replaced, not written into: a hard link to another league's key.db
// keeps that league whole, and the mode the file had is kept.
TEST(ExportFiles, AnExistingOutputIsReplacedAndItsOtherNamesKeepTheirBytes) {
  fixture::TempDir dir, other, elsewhere;
  league().writeTo(dir.path());
  league(false).writeTo(other.path());
  const std::string otherKey = fixture::readText(other.path() / "key.db");
  fs::create_hard_link(other.path() / "key.db", elsewhere.path() / "list.txt");
  ASSERT_EQ(chmod((elsewhere.path() / "list.txt").c_str(), 0640), 0);
  fs::create_directories(elsewhere.path() / "real");
  std::ofstream(elsewhere.path() / "real" / "teams.csv") << "old";
  fs::create_symlink("real/teams.csv", elsewhere.path() / "teams.csv");

  const ToolRun toStdout = runTool({"--dir", dir.path().string()}, elsewhere.path());
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  const ToolRun toFile = runTool({"--dir", dir.path().string(), "--output", "list.txt"}, elsewhere.path());
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(fixture::readText(elsewhere.path() / "list.txt"), toStdout.out);
  EXPECT_EQ(fixture::readText(other.path() / "key.db"), otherKey);
  struct stat st {};
  ASSERT_EQ(stat((elsewhere.path() / "list.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A link given as the output: its target is replaced, the link stays.
  const std::vector<std::string> csv = {"--dir", dir.path().string(), "--list", "teams", "--format", "csv"};
  const ToolRun csvOut = runTool(csv, elsewhere.path());
  std::vector<std::string> toLink = csv;
  toLink.insert(toLink.end(), {"--output", "teams.csv"});
  const ToolRun csvFile = runTool(toLink, elsewhere.path());
  ASSERT_EQ(csvFile.status, 0) << csvFile.err;
  EXPECT_TRUE(fs::is_symlink(elsewhere.path() / "teams.csv"));
  EXPECT_EQ(fixture::readText(elsewhere.path() / "real" / "teams.csv"), csvOut.out);
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(elsewhere.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"list.txt", "real", "teams.csv", "teams.csv"}));
}

TEST(ExportFiles, OutputFileHoldsWhatStandardOutputGets) {
  fixture::TempDir dir, elsewhere;
  league().writeTo(dir.path());
  const ToolRun toStdout = runTool({"--dir", dir.path().string(), "--list", "teams", "--format", "csv"}, elsewhere.path());
  ASSERT_EQ(toStdout.status, 0) << toStdout.err;
  // A relative output name is taken from the folder the tool was started in, not --dir.
  const ToolRun toFile = runTool({"--dir", dir.path().string(), "--list", "teams", "--format=csv",
                              "--output", "teams.csv"}, elsewhere.path());
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(fixture::readText(elsewhere.path() / "teams.csv"), toStdout.out);
  EXPECT_FALSE(fs::exists(dir.path() / "teams.csv"));
}

TEST(ExportOptions, TeamCodesMatchInAnyCaseWholeOrAsTheRowsShowThem) {
  fixture::TempDir dir;
  fixture::League l = league(false);
  l.team(3, "WOLF", "Wolves").team(4, "OWL", "Owls");
  l.player(3, 9, 'C', "Will", "Wolf");
  l.player(4, 8, 'C', "Otto", "Owl");
  l.writeTo(dir.path());
  struct Case {
    const char* code;
    int status;
    const char* found;  // a part of the output or of the message
  };
  const Case cases[] = {
      {"wolf", 0, "Will Wolf"}, {"WoL", 0, "Will Wolf"},  // the rows show WOL
      {"owl", 0, "Otto Owl"},   {"wo", 2, "unknown team code 'wo'"},
      {"wolfs", 2, "unknown team code 'wolfs'"}};
  for (const Case& c : cases) {
    const ToolRun r = runTool({"--team", c.code, "--format", "csv"}, dir.path());
    EXPECT_EQ(r.status, c.status) << c.code << ": " << r.err;
    EXPECT_NE((c.status ? r.err : r.out).find(c.found), std::string::npos) << c.code;
  }
  // Two codes that the rows both show as WOL: the three letters are ambiguous.
  l.team(5, "WOLX", "Wolverines");
  l.writeTo(dir.path());
  const ToolRun r = runTool({"--team", "wol"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("team code 'wol' is ambiguous: WOLX (Wolverines), WOLF (Wolves)"), std::string::npos) << r.err;
}

TEST(ExportOptions, HelpVersionAndColumns) {
  fixture::TempDir dir;
  const ToolRun help = runTool({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: rinktool-export", 0), 0u);
  EXPECT_NE(help.out.find("counted from 1"), std::string::npos);

  // The version is the project's.
  const std::string cmake = fixture::readText(fs::path(RINKTOOL_SOURCE_DIR) / "CMakeLists.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cmake, m, std::regex("project\\(rinktool VERSION ([0-9.]+)")));
  const ToolRun version = runTool({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "rinktool-export " + m[1].str() + "\n");

  const ToolRun columns = runTool({"--list", "goalies", "--columns"}, dir.path());
  EXPECT_EQ(columns.status, 0);
  EXPECT_EQ(std::count(columns.out.begin(), columns.out.end(), '\n'), 27);  // title and 26
  EXPECT_NE(columns.out.find("percentage of saves" + std::string(16, ' ') + "PCT    1\n"),
            std::string::npos)
      << columns.out;
}

}  // namespace
