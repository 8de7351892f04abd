// rinktool-import run as a program: the round trip of every exported list, a table of
// edits and errors on the sample league, and a save that must give the bytes the editor's
// own edit and save give.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

#include "browser/record_editor.h"
#include "console/backend.h"
#include "db/os_files.h"
#include "db/player_layout.h"
#include "db/saving.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"
#include "support/league.h"
#include "support/scripted_backend.h"
#include "tool_run.h"

namespace {

using namespace tooltest;
using Table = std::vector<std::vector<std::string>>;

std::vector<std::string> splitOn(const std::string& s, const std::string& by) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t next; (next = s.find(by, at)) != std::string::npos; at = next + by.size())
    parts.push_back(s.substr(at, next - at));
  if (at < s.size()) parts.push_back(s.substr(at));
  return parts;
}

// The sample's names hold no commas or quotes, so a plain split reads its CSV.
Table csvTable(const std::string& csv) {
  Table t;
  for (const std::string& line : splitOn(csv, "\r\n")) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t next; (next = line.find(',', at)) != std::string::npos; at = next + 1)
      fields.push_back(line.substr(at, next - at));
    fields.push_back(line.substr(at));
    t.push_back(fields);
  }
  return t;
}

std::string csvText(const Table& t) {
  std::string s;
  for (const auto& row : t) {
    for (size_t i = 0; i < row.size(); ++i) s += (i ? "," : "") + row[i];
    s += "\r\n";
  }
  return s;
}

size_t column(const Table& t, const std::string& name) {
  const auto at = std::find(t[0].begin(), t[0].end(), name);
  if (at == t[0].end()) throw std::runtime_error("no column " + name);
  return static_cast<size_t>(at - t[0].begin());
}

// The first row (after the header) whose column holds value.
size_t rowWhere(const Table& t, const std::string& name, const std::string& value) {
  const size_t c = column(t, name);
  for (size_t r = 1; r < t.size(); ++r)
    if (t[r][c] == value) return r;
  throw std::runtime_error("no row with " + name + " " + value);
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

size_t lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

struct RoundTrip {
  const char* list;
  int pages;
};

TEST(ImportRoundTrip, EveryListPageAndFormatChangesNothing) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  const RoundTrip lists[] = {{"players", 2}, {"goalies", 2}, {"teams", 3}};
  for (const RoundTrip& l : lists)
    for (int page = 1; page <= l.pages; ++page)
      for (const char* format : {"csv", "json"})
        for (bool playoffs : {false, true}) {
          const std::string what = std::string(l.list) + " page " + std::to_string(page) + " " + format +
                                   (playoffs ? " play-offs" : "");
          SCOPED_TRACE(what);
          const fs::path file = io.path() / (std::string("list.") + format);
          std::vector<std::string> args = {"--dir", dir.path().string(), "--list", l.list, "--all",
                                           "--page", std::to_string(page), "--format", format,
                                           "--output", file.string()};
          if (std::string(l.list) == "teams") args.erase(args.begin() + 4);  // no --all
          if (playoffs) args.push_back("--playoffs");
          ASSERT_EQ(run("rinktool-export", args, io.path()).status, 0);
          std::vector<std::string> import = {"--dir", dir.path().string(), file.string()};
          if (playoffs) import.push_back("--playoffs");
          const ToolRun dry = run("rinktool-import", import, io.path());
          EXPECT_EQ(dry.status, 0) << dry.err;
          EXPECT_EQ(dry.out, "No changes\n");
          import.push_back("--apply");
          const ToolRun applied = run("rinktool-import", import, io.path());
          EXPECT_EQ(applied.status, 0) << applied.err;
          EXPECT_EQ(applied.out, "No changes; nothing written\n");
          EXPECT_EQ(folderBytes(dir.path()), before);
        }
}

struct ImportCase {
  const char* name;
  const char* list;
  std::function<void(Table&)> edit;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> out;  // lines expected on standard output, in order
  std::vector<std::string> err;  // parts expected in the error lines, one per line
};

// Cases are named by their name in test listings, not by their bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

// The cases edit the sample's own exported list, so they hold however the generator names
// its players. No case may write a file: errors stop everything, with or without --apply.
class ImportCases : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportCases, ReportStatusAndFiles) {
  const ImportCase& c = GetParam();
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  std::vector<std::string> exportArgs = {"--dir", dir.path().string(), "--list", c.list, "--format", "csv"};
  if (std::string(c.list) != "teams") exportArgs.push_back("--all");
  if (std::find(c.args.begin(), c.args.end(), "--playoffs") != c.args.end()) exportArgs.push_back("--playoffs");
  const ToolRun exported = run("rinktool-export", exportArgs, io.path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  Table t = csvTable(exported.out);
  c.edit(t);
  writeText(io.path() / "edited.csv", csvText(t));
  for (bool apply : {false, true}) {
    SCOPED_TRACE(apply ? "--apply" : "dry run");
    std::vector<std::string> args = {"--dir", dir.path().string(), "edited.csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (apply) args.push_back("--apply");
    const ToolRun r = run("rinktool-import", args, io.path());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.status == 0) {
      std::string expected;
      for (const std::string& line : c.out) expected += line + "\n";
      if (apply && expected.size() >= 11 && expected.compare(expected.size() - 11, 11, "No changes\n") == 0)
        expected.insert(expected.size() - 1, "; nothing written");
      EXPECT_EQ(r.out, expected);
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.out, "");
      const auto errLines = splitOn(r.err, "\n");
      ASSERT_EQ(errLines.size(), c.err.size() + 1) << r.err;  // and the count of errors
      for (size_t i = 0; i < c.err.size(); ++i)
        EXPECT_NE(errLines[i].find(c.err[i]), std::string::npos) << errLines[i];
      EXPECT_NE(errLines.back().find("nothing written"), std::string::npos);
    }
    EXPECT_EQ(folderBytes(dir.path()), before) << "files written";
  }
}

// Edits of one cell: the row of the first skater, goalie or team of the list.
std::function<void(Table&)> setCell(const std::string& name, const std::string& value, size_t row = 1) {
  return [=](Table& t) { t[row][column(t, name)] = value; };
}

std::function<void(Table&)> both(std::function<void(Table&)> a, std::function<void(Table&)> b) {
  return [=](Table& t) { a(t); b(t); };
}

// Only the key and the named columns stay.
std::function<void(Table&)> keep(std::vector<std::string> names) {
  return [=](Table& t) {
    std::vector<size_t> kept;
    for (const auto& n : names) kept.push_back(column(t, n));
    for (auto& row : t) {
      std::vector<std::string> r;
      for (size_t k : kept) r.push_back(row[k]);
      row = r;
    }
  };
}

INSTANTIATE_TEST_SUITE_P(
    Sample, ImportCases,
    ::testing::Values(
        // Without the "values" column the file is taken as the regular season's, and said so.
        ImportCase{"UnchangedSubset", "players", keep({"key", "goals", "speed"}), {}, 0,
                   {"note: edited.csv has no \"values\"; taken as the regular season's values (--playoffs for the play-offs')",
                    "No changes"}, {}},
        ImportCase{"UnchangedSubsetOfPlayoffs", "players", keep({"key", "goals", "speed"}), {"--playoffs"}, 0,
                   {"note: edited.csv has no \"values\"; taken as the play-offs' values (--playoffs)", "No changes"}, {}},
        ImportCase{"UnknownColumn", "players", [](Table& t) { t[0][column(t, "speed")] = "velocity"; }, {}, 1, {},
                   {"edited.csv: unknown column 'velocity' for the players and goalies"}},
        ImportCase{"NoKeyColumn", "players", keep({"name", "goals"}), {}, 1, {},
                   {"no 'key' or 'team_index' column"}},
        ImportCase{"UnknownKey", "players", setCell("key", "53"), {}, 1, {}, {"edited.csv:2: key: key.db holds no player at 53"}},
        ImportCase{"UnknownTeam", "teams", setCell("team_index", "26"), {}, 1, {},
                   {"edited.csv:2: team_index: the league has no team 26 (it has 0 to 25)"}},
        ImportCase{"NotANumber", "players", setCell("goals", "many"), {}, 1, {}, {"edited.csv:2: goals: 'many' is not a number"}},
        ImportCase{"OutOfLimits", "players", setCell("speed", "1000"), {}, 1, {},
                   {"edited.csv:2: speed: 1000 is out of its limits, 25 to 995"}},
        ImportCase{"TeamByteBeyondItsField", "teams", setCell("games played", "300"), {}, 1, {},
                   {"games played: 300 is out of its limits, 0 to 255"}},
        ImportCase{"NotAPosition", "players", setCell("position", "X"), {}, 1, {}, {"position: 'X' is not a position (G, C, D, L or R)"}},
        ImportCase{"NotAHand", "goalies", setCell("glove hand", "left"), {}, 1, {}, {"glove hand: 'left' is not a hand (L or R)"}},
        ImportCase{"SkaterIntoGoalie", "players", setCell("position", "G"), {}, 1, {}, {"position: A skater can't become a goalie"}},
        ImportCase{"GoalieIntoSkater", "goalies", setCell("position", "d"), {}, 1, {}, {"position: A goalie can't become a skater"}},
        ImportCase{"TwoRowsForOneRecord", "players", [](Table& t) { t.push_back(t[1]); }, {}, 1, {}, {"has a row already, at edited.csv:2"}},
        ImportCase{"ComputedColumnDiffers", "players", setCell("points", "999"), {}, 1, {},
                   {"points: '999' is not the league's"}},
        ImportCase{"ComputedColumnIgnored", "players", setCell("points", "999"), {"--ignore-computed"}, 0, {"No changes"}, {}},
        ImportCase{"TeamCodeDiffers", "players", setCell("team", "XYZ"), {}, 1, {}, {"team: 'XYZ' is not the league's"}},
        ImportCase{"NameWithoutCodePageLetter", "players", setCell("name", "Euro \xE2\x82\xAC"), {}, 1, {},
                   {"name: the name holds '\xE2\x82\xAC', which code page 437 lacks"}},
        ImportCase{"EveryErrorListedInFileOrder", "players",
                   both(setCell("goals", "x", 3), both(setCell("speed", "5", 1), setCell("key", "1", 2))), {}, 1, {},
                   {"edited.csv:2: speed", "edited.csv:3: key", "edited.csv:4: goals"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes on the sample, checked in the report and in the files.
TEST(ImportChanges, ReportedAndStoredByTheEditorsRules) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const ToolRun exported = run("rinktool-export", {"--dir", dir.path().string(), "--all", "--format", "csv"}, io.path());
  ASSERT_EQ(exported.status, 0);
  Table t = csvTable(exported.out);
  const std::string key = t[1][column(t, "key")], name = t[1][column(t, "name")];
  const std::string label = name + " (key " + key + ")";
  const std::string goals = t[1][column(t, "goals")], points = t[1][column(t, "points")];
  const std::string speed = t[1][column(t, "speed")];
  // A subset of columns; a computed column left stale is no error; a rating of 102 stores 100;
  // a name in UTF-8 with letters of code page 437, cut to the fields.
  Table edited = t;
  keep({"key", "name", "goals", "points", "speed", "shoots"})(edited);
  edited[1][1] = "J\xC3\xB6rg M\xC3\xBCllerssonnenbergerstein";
  edited[1][2] = std::to_string(std::stoi(goals) + 3);
  edited[1][4] = "102";
  edited[1][5] = t[1][column(t, "shoots")] == "L" ? "r" : "l";
  writeText(io.path() / "e.csv", csvText(edited));
  const ToolRun dry = run("rinktool-import", {"--dir", dir.path().string(), "e.csv"}, io.path());
  ASSERT_EQ(dry.status, 0) << dry.err;
  const std::string newHand = t[1][column(t, "shoots")] == "L" ? "R" : "L";
  EXPECT_EQ(dry.out, "note: e.csv has no \"values\"; taken as the regular season's values (--playoffs for the play-offs')\n" + label + ": name: " + name + " \u2192 J\xC3\xB6rg M\xC3\xBCllerssonnenbe (J\xC3\xB6rg M\xC3\xBCllerssonnenbergerstein entered)\n" +
                         label + ": goals: " + goals + " \u2192 " + std::to_string(std::stoi(goals) + 3) + "\n" +
                         (speed == "100" ? "" : label + ": speed: " + speed + " \u2192 100 (102 entered)\n") +
                         label + ": shoots: " + t[1][column(t, "shoots")] + " \u2192 " + newHand + " (" + edited[1][5] + " entered)\n" +
                         (speed == "100" ? "note: " + label + ": speed: 102 is stored as 100, no change\n" : "") +
                         std::to_string(speed == "100" ? 3 : 4) + " changes in 1 player; nothing written (--apply saves them)\n");

  const ToolRun applied = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "e.csv"}, io.path());
  ASSERT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find("changes in 1 player, saved\n"), std::string::npos) << applied.out;
  const auto keyDb = fixture::readFile(dir.path() / "key.db");
  const size_t k = std::stoul(key);
  EXPECT_EQ(std::string(keyDb.begin() + k + FIRSTNAME, keyDb.begin() + k + FIRSTNAME + 5), std::string("J\x94rg\0", 5));
  EXPECT_EQ(std::string(keyDb.begin() + k + LASTNAME, keyDb.begin() + k + LASTNAME + 16),
            std::string("M\x81llerssonnenbe\0", 16));
  // The list now shows the new values, and points follow the goals.
  const ToolRun after = run("rinktool-export", {"--dir", dir.path().string(), "--all", "--format", "csv"}, io.path());
  const Table a = csvTable(after.out);
  const size_t row = rowWhere(a, "key", key);
  EXPECT_EQ(a[row][column(a, "goals")], std::to_string(std::stoi(goals) + 3));
  EXPECT_EQ(a[row][column(a, "points")], std::to_string(std::stoi(points) + 3));
  EXPECT_EQ(a[row][column(a, "speed")], "100");
  EXPECT_EQ(a[row][column(a, "shoots")], newHand);
}

TEST(ImportChanges, APlayoffFileGoesToThePlayoffBlock) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  const ToolRun exported = run("rinktool-export", {"--dir", dir.path().string(), "--list", "teams", "--playoffs", "--format", "json"}, io.path());
  ASSERT_EQ(exported.status, 0);
  // The first team's play-off goals scored, edited in the JSON text.
  std::string json = exported.out;
  const size_t at = json.find("\"goals scored\": ");
  ASSERT_NE(at, std::string::npos);
  const size_t start = at + 16, end = json.find(',', start);
  const int old = std::stoi(json.substr(start, end - start));
  json.replace(start, end - start, std::to_string(old + 5));
  writeText(io.path() / "t.json", json);
  const int team = std::stoi(json.substr(json.find("\"team_index\": ") + 14));
  // The file says it holds the play-offs: no --playoffs is needed.
  const ToolRun applied = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "t.json"}, io.path());
  ASSERT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(applied.out.find(": goals scored: " + std::to_string(old) + " \u2192 " + std::to_string(old + 5) + "\n"),
            std::string::npos) << applied.out;
  const auto teams = fixture::readFile(dir.path() / "teams.db");
  const size_t word = static_cast<size_t>(TEAMRECORDSIZE * team + TEAMPLAYOFFS + GOALSSCORED);
  EXPECT_EQ(teams[word] | teams[word + 1] << 8, old + 5);
  // Only teams.db changed, and only in that word.
  const auto after = folderBytes(dir.path());
  for (const auto& [name, bytes] : before)
    if (name != "teams.db") {
      EXPECT_EQ(after.at(name), bytes) << name;
    }
  std::string expected = before.at("teams.db");
  expected[word] = static_cast<char>(teams[word]);
  expected[word + 1] = static_cast<char>(teams[word + 1]);
  EXPECT_EQ(after.at("teams.db"), expected);
}

// Every CSV layout the export writes reads back as no change: each delimiter, the decimal
// comma and the byte order mark, on every list, in the season and the play-offs (the file
// says which; the import is given no --playoffs).
TEST(ImportRoundTrip, EveryDelimiterDecimalAndByteOrderMark) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  struct Style {
    std::vector<std::string> args;
    std::string header;  // how the header starts, after the mark
    bool bom;
  } styles[] = {
      {{}, "team,position,", false},
      {{"--bom"}, "team,position,", true},
      {{"--delimiter", ";"}, "team;position;", false},
      {{"--delimiter", "tab"}, "team\tposition\t", false},
      {{"--decimal-comma"}, "team;position;", false},  // ';' unless told otherwise
      {{"--delimiter", ";", "--decimal-comma", "--bom"}, "team;position;", true},
      {{"--delimiter", "tab", "--decimal-comma"}, "team\tposition\t", false},
  };
  for (const Style& style : styles)
    for (const char* list : {"players", "goalies", "teams"})
      for (bool playoffs : {false, true}) {
        std::string what = std::string(list) + (playoffs ? " play-offs" : "");
        for (const auto& a : style.args) what += " " + a;
        SCOPED_TRACE(what);
        std::vector<std::string> args = {"--dir", dir.path().string(), "--list", list, "--format", "csv",
                                         "--output", "l.csv"};
        if (std::string(list) != "teams") args.push_back("--all");
        if (playoffs) args.push_back("--playoffs");
        args.insert(args.end(), style.args.begin(), style.args.end());
        const ToolRun exported = run("rinktool-export", args, io.path());
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string csv = fixture::readText(io.path() / "l.csv");
        EXPECT_EQ(csv.compare(0, 3, "\xEF\xBB\xBF") == 0, style.bom);
        const std::string header = csv.substr(style.bom ? 3 : 0, csv.find("\r\n") - (style.bom ? 3 : 0));
        if (std::string(list) != "teams") {
          EXPECT_EQ(header.rfind(style.header, 0), 0u) << header;
        }
        // A decimal comma where the rows have decimals (the skaters' shooting percentage).
        const bool comma = std::find(style.args.begin(), style.args.end(), "--decimal-comma") != style.args.end();
        if (std::string(list) == "players") {
          const size_t row = csv.find("\r\n") + 2;
          const std::string line = csv.substr(row, csv.find("\r\n", row) - row);
          EXPECT_EQ(std::regex_search(line, std::regex(comma ? "[;\t][0-9]+,[0-9][;\t]" : "[,;\t][0-9]+\\.[0-9][,;\t]")), true)
              << line;
        }
        for (bool apply : {false, true}) {
          std::vector<std::string> import = {"--dir", dir.path().string(), "l.csv"};
          if (apply) import.push_back("--apply");
          const ToolRun r = run("rinktool-import", import, io.path());
          EXPECT_EQ(r.status, 0) << r.err;
          EXPECT_EQ(r.out, apply ? "No changes; nothing written\n" : "No changes\n");
          EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(folderBytes(dir.path()), before);
      }
}

// What the file says it holds decides the block; --playoffs must agree with it; a Changes
// file holds differences and is refused. Nothing is written by any of them.
TEST(ImportValues, TheFileSaysWhatItHolds) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  struct Case {
    const char* name;
    std::vector<std::string> exportArgs, importArgs;
    int status;
    std::string err;
  } cases[] = {
      {"season", {}, {}, 0, ""},
      {"play-offs without --playoffs", {"--playoffs"}, {}, 0, ""},
      {"play-offs with --playoffs", {"--playoffs"}, {"--playoffs"}, 0, ""},
      {"season with --playoffs", {}, {"--playoffs"}, 1,
       "rinktool-import: l.csv holds the regular season's values (values: season), but --playoffs names the "
       "play-offs; nothing written\n"},
      {"changes", {"--changes"}, {}, 1,
       "rinktool-import: l.csv holds changes against a snapshot, not values (values: season changes; exported "
       "with --changes); nothing written\n"},
      {"play-off changes", {"--changes", "--playoffs"}, {"--ignore-computed"}, 1,
       "rinktool-import: l.csv holds changes against a snapshot, not values (values: playoffs changes; exported "
       "with --changes); nothing written\n"},
  };
  for (const Case& c : cases)
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(std::string(c.name) + " " + format);
      std::vector<std::string> args = {"--dir", dir.path().string(), "--all", "--format", format, "--output", "l.csv"};
      args.insert(args.end(), c.exportArgs.begin(), c.exportArgs.end());
      ASSERT_EQ(run("rinktool-export", args, io.path()).status, 0);
      std::vector<std::string> import = {"--dir", dir.path().string(), "--apply", "l.csv"};
      import.insert(import.end(), c.importArgs.begin(), c.importArgs.end());
      const ToolRun r = run("rinktool-import", import, io.path());
      EXPECT_EQ(r.status, c.status) << r.err;
      EXPECT_EQ(r.err, c.err);
      if (c.status == 0) {
        EXPECT_EQ(r.out, "No changes; nothing written\n");
      }
      EXPECT_EQ(folderBytes(dir.path()), before);
    }
  // A CSV whose rows disagree, and a value nobody writes.
  const ToolRun exported = run("rinktool-export", {"--dir", dir.path().string(), "--list", "teams", "--format", "csv"}, io.path());
  Table t = csvTable(exported.out);
  t[3][column(t, "values")] = "playoffs";
  writeText(io.path() / "mixed.csv", csvText(t));
  const ToolRun mixed = run("rinktool-import", {"--dir", dir.path().string(), "mixed.csv"}, io.path());
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.err, "rinktool-import: mixed.csv:4: values: 'playoffs', but 'season' at mixed.csv:2: one file holds "
                       "one kind of values\n");
  writeText(io.path() / "odd.json", "{\"values\": \"career\", \"rows\": []}");
  const ToolRun odd = run("rinktool-import", {"--dir", dir.path().string(), "odd.json"}, io.path());
  EXPECT_EQ(odd.status, 1);
  EXPECT_EQ(odd.err, "rinktool-import: odd.json: values: 'career' is not season, playoffs, season changes or playoffs changes\n");
}

// Files as Excel saves them in each locale: a byte order mark, CRLF, the locale's list
// separator, decimal commas, and quoted fields where a cell holds the separator, a quote or
// a line break.
TEST(ImportExcel, FilesOfEveryLocale) {
  fixture::League l;
  l.team(0, "ALP", "Alpha", "Alp");
  const uint16_t skater = l.player(0, 9, 'C', "Wayne", "Skater");
  l.stat(skater, GOALS, 5).stat(skater, SHOTS, 30);  // 16.7 per cent, a computed column
  const std::string bom = "\xEF\xBB\xBF";
  struct Excel {
    const char* locale;
    std::string csv;
    std::vector<std::string> out;
  } files[] = {
      {"fi, de, fr: ';' and decimal commas",
       bom + "key;name;goals;shooting percentage;values\r\n0;\"Wayne;Jr Skater\";6;16,7;season\r\n",
       {"Wayne Skater (key 0): name: Wayne Skater \u2192 Wayne;Jr Skater", "Wayne Skater (key 0): goals: 5 \u2192 6",
        "2 changes in 1 player; nothing written (--apply saves them)"}},
      {"a decimal point in a ';' file",
       bom + "key;goals;shooting percentage;values\r\n0;6;16.7;season\r\n",
       {"Wayne Skater (key 0): goals: 5 \u2192 6", "1 change in 1 player; nothing written (--apply saves them)"}},
      {"en: ',' and decimal points",
       bom + "key,name,goals,shooting percentage,values\r\n0,\"Wayne \"\"W\"\" Skater\",6,16.7,season\r\n",
       {"Wayne Skater (key 0): name: Wayne Skater \u2192 Wayne \"W\" Skater", "Wayne Skater (key 0): goals: 5 \u2192 6",
        "2 changes in 1 player; nothing written (--apply saves them)"}},
      {"tab, a whole number written with its decimals",
       "key\tgoals\tshooting percentage\r\n0\t6,0\t16,7\r\n\r\n",
       {"note: e.csv has no \"values\"; taken as the regular season's values (--playoffs for the play-offs')",
        "Wayne Skater (key 0): goals: 5 \u2192 6", "1 change in 1 player; nothing written (--apply saves them)"}},
      {"first and last name on their own",
       bom + "key;first_name;last_name;values\r\n0;Wayne;\"Sk\u00e4ter\";season\r\n",
       {"Wayne Skater (key 0): last_name: Skater \u2192 Sk\u00e4ter", "1 change in 1 player; nothing written (--apply saves them)"}},
      {"the name and its parts agreeing",
       "key,name,first_name,last_name\r\n0,Gordie Howe,Gordie,Howe\r\n",
       {"note: e.csv has no \"values\"; taken as the regular season's values (--playoffs for the play-offs')",
        "Wayne Skater (key 0): name: Wayne Skater \u2192 Gordie Howe", "1 change in 1 player; nothing written (--apply saves them)"}},
  };
  for (const Excel& f : files) {
    SCOPED_TRACE(f.locale);
    fixture::TempDir dir, io;
    l.writeTo(dir.path());
    writeText(io.path() / "e.csv", f.csv);
    const ToolRun r = run("rinktool-import", {"--dir", dir.path().string(), "e.csv"}, io.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const auto& line : f.out) expected += line + "\n";
    EXPECT_EQ(r.out, expected);
    // Applied, the new values are in the files; the same file again is no change (but for
    // the percentage, which follows the goals now).
    const ToolRun applied = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "e.csv"}, io.path());
    EXPECT_EQ(applied.status, 0) << applied.err;
    const ToolRun again = run("rinktool-import", {"--dir", dir.path().string(), "--ignore-computed", "e.csv"}, io.path());
    EXPECT_NE(again.out.find("No changes\n"), std::string::npos) << again.out;
  }

  // Errors name the line a record starts on, past quoted line breaks; a name changed two
  // ways at once is refused.
  struct Bad {
    const char* name;
    std::string csv;
    std::string err;
  } bad[] = {
      {"a line break in a quoted cell",
       "key;points;goals;values\r\n0;\"5\r\n\";5;season\r\n0;x;5;season\r\n",
       "rinktool-import: e.csv:4: key 0 has a row already, at e.csv:2\nrinktool-import: 1 error; nothing written\n"},
      {"name and last name both changed",
       "key,name,last_name\r\n0,Wayne Gretzky,Howe\r\n",
       "rinktool-import: e.csv:2: last_name: 'Howe' differs from what the changed 'name' gives it; change one of the two\n"
       "rinktool-import: 1 error; nothing written\n"},
      {"fields the header lacks", "key;goals\r\n0;5;6\r\n", "rinktool-import: e.csv:2: 3 fields, the header has 2\n"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    fixture::TempDir dir, io;
    l.writeTo(dir.path());
    const auto before = folderBytes(dir.path());
    writeText(io.path() / "e.csv", b.csv);
    const ToolRun r = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "--ignore-computed", "e.csv"}, io.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, b.err);
    EXPECT_EQ(folderBytes(dir.path()), before);
  }
}

// Only a regular file is read, within the limit: a device never ends and a named pipe
// with no writer would hold the tool for ever (timeout stands guard). The export's
// --output refuses a pipe with no reader the same way.
TEST(ImportFiles, OnlyRegularFilesWithinTheLimit) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  ASSERT_EQ(mkfifo((io.path() / "pipe").c_str(), 0600), 0);
  {
    std::ofstream big(io.path() / "big.csv", std::ios::binary);
    big << "key,goals\r\n";
  }
  fs::resize_file(io.path() / "big.csv", (256u << 20) + 1);  // sparse: one byte past the limit
  struct Refused {
    const char* file;
    std::string err;
  } refused[] = {
      {"/dev/zero", "rinktool-import: Couldn't read '/dev/zero': a device, not a file\n"},
      {"pipe", "rinktool-import: Couldn't read 'pipe': not a regular file (a folder, a named pipe or a socket)\n"},
      {".", "rinktool-import: Couldn't read '.': not a regular file (a folder, a named pipe or a socket)\n"},
      {"big.csv", "rinktool-import: Couldn't read 'big.csv': larger than 256 MiB, more than any league's list\n"},
      {"missing.csv", "rinktool-import: Couldn't read 'missing.csv': No such file or directory\n"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.file);
    const ToolRun t = runProgram(toolPath("rinktool-import"), {"--dir", dir.path().string(), "--apply", r.file}, io.path(),
                                 "ASAN_OPTIONS=detect_leaks=0 timeout 20 ");
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(t.err, r.err);
  }
  const ToolRun out = runProgram(toolPath("rinktool-export"), {"--dir", dir.path().string(), "--output", "pipe"}, io.path(),
                                 "ASAN_OPTIONS=detect_leaks=0 timeout 20 ");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "rinktool-export: Couldn't open 'pipe' for writing: not a file or a device (a folder, a named pipe "
                     "or a socket); nothing written\n");
  // A device still takes the list, as W's does.
  EXPECT_EQ(run("rinktool-export", {"--dir", dir.path().string(), "--output", "/dev/null"}, io.path()).status, 0);
  EXPECT_EQ(folderBytes(dir.path()), before);
}

// A file of many bad rows lists the first hundred errors and counts the rest.
TEST(ImportFiles, ManyErrorsAreCountedPastAHundred) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  std::string csv = "key,goals\r\n";
  for (int i = 0; i < 250; ++i) csv += "1,0\r\n";  // no player at key 1
  writeText(io.path() / "bad.csv", csv);
  const ToolRun r = run("rinktool-import", {"--dir", dir.path().string(), "bad.csv"}, io.path());
  EXPECT_EQ(r.status, 1);
  const auto errLines = splitOn(r.err, "\n");
  ASSERT_EQ(errLines.size(), 102u);
  EXPECT_EQ(errLines[0], "rinktool-import: bad.csv:2: key: key.db holds no player at 1");
  EXPECT_EQ(errLines[99], "rinktool-import: bad.csv:101: key: key.db holds no player at 1");
  EXPECT_EQ(errLines[100], "rinktool-import: and 150 more errors");
  EXPECT_EQ(errLines[101], "rinktool-import: 250 errors; nothing written");
}

// The limits at their exact edges: a number is taken within the column's limits, held to
// what the stored field can hold, and stored as it is (a byte never cut to its low bits);
// one past an edge is refused with both limits named and nothing written.
TEST(ImportLimits, EachEdgeTakenAndOnePastItRefused) {
  fixture::League l;
  l.team(0, "ALP", "Alpha", "Alp");
  const uint16_t skater = l.player(0, 9, 'C', "Wayne", "Skater");
  l.att(skater, SPEED, 255);  // rating 1300: the field's top, above what may be entered
  const uint16_t goalie = l.player(0, 30, 'G', "Patrick", "Keeper");
  ASSERT_EQ(skater, 0);
  ASSERT_EQ(goalie, 52);
  const size_t jersey = JERSEYNUMBER, goalieJersey = goalie + JERSEYNUMBER;
  const size_t speed = l.attOffset(skater) + SPEED, gamesPlayed = TEAMGAMESPLAYED;
  struct Edge {
    const char* name;
    std::string csv;
    const char* file;
    size_t at;
    int stored;         // the byte after --apply; -1: refused
    std::string error;  // the refusal's first line
  } edges[] = {
      // A byte whose column allows more than the byte holds: the byte's limit.
      {"team games played 255", "team_index,games played\r\n0,255\r\n", "teams.db", gamesPlayed, 255, ""},
      {"team games played 256", "team_index,games played\r\n0,256\r\n", "teams.db", gamesPlayed, -1,
       "e.csv:2: games played: 256 is out of its limits, 0 to 255"},
      {"jersey 255", "key,jersey number\r\n0,255\r\n", "key.db", jersey, 255, ""},
      {"jersey 256", "key,jersey number\r\n0,256\r\n", "key.db", jersey, -1,
       "e.csv:2: jersey number: 256 is out of its limits, 0 to 255"},
      {"jersey -1", "key,jersey number\r\n0,-1\r\n", "key.db", jersey, -1,
       "e.csv:2: jersey number: -1 is out of its limits, 0 to 255"},
      // A column narrower than its byte.
      {"goalie jersey 99", "key,jersey number\r\n52,99\r\n", "key.db", goalieJersey, 99, ""},
      {"goalie jersey 100", "key,jersey number\r\n52,100\r\n", "key.db", goalieJersey, -1,
       "e.csv:2: jersey number: 100 is out of its limits, 0 to 99"},
      // Ratings: entered 25 to 995, stored as (n - 25) / 5.
      {"rating 995", "key,speed\r\n0,995\r\n", "att.db", speed, 194, ""},
      {"rating 996", "key,speed\r\n0,996\r\n", "att.db", speed, -1, "e.csv:2: speed: 996 is out of its limits, 25 to 995"},
      {"rating 25", "key,speed\r\n0,25\r\n", "att.db", speed, 0, ""},
      {"rating 24", "key,speed\r\n0,24\r\n", "att.db", speed, -1, "e.csv:2: speed: 24 is out of its limits, 25 to 995"},
      // A stored 1300 is above what may be entered, yet the same value is no change.
      {"rating 1300 unchanged", "key,speed\r\n0,1300\r\n", "att.db", speed, 255, ""},
      {"rating 1301", "key,speed\r\n0,1301\r\n", "att.db", speed, -1, "e.csv:2: speed: 1301 is out of its limits, 25 to 995"},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.name);
    fixture::TempDir dir, io;
    l.writeTo(dir.path());
    const auto before = folderBytes(dir.path());
    writeText(io.path() / "e.csv", e.csv);
    const ToolRun r = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "e.csv"}, io.path());
    const auto after = fixture::readFile(dir.path() / e.file);
    ASSERT_GT(after.size(), e.at);
    if (e.stored < 0) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "rinktool-import: " + e.error + "\nrinktool-import: 1 error; nothing written\n");
      EXPECT_EQ(folderBytes(dir.path()), before);
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(after[e.at], e.stored);
    }
  }
}

TEST(ImportUsage, BadUsageIsStatusTwo) {
  fixture::TempDir io;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--format", "xml", "f.csv"}, {"--frobnicate", "f.csv"}, {"a.csv", "b.csv"}}) {
    const ToolRun r = run("rinktool-import", args, io.path());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(lines(r.err), 1u) << r.err;
  }
  EXPECT_EQ(run("rinktool-import", {"--dir", io.path().string(), "missing.csv"}, io.path()).status, 1);
}

// The same edits through the editor's own screen routines and save, on a small league.
struct SameEdit {
  const char* name;
  int16_t kind;
  int16_t column;
  bool playoffs;
  std::string keys;  // at the editor's prompts
  std::string csv;   // the imported file
};

TEST(ImportSave, SameBytesAsTheEditorsEditAndSave) {
  const SameEdit edits[] = {
      {"goals", KINDPLAYERS, 5, false, "\b9\r", "key,goals\r\n0,9\r\n"},
      {"play-off assists", KINDPLAYERS, 6, true, "\b4\r", "key,assists\r\n0,4\r\n"},
      {"a rating", KINDPLAYERS, 15, false, "\b\b\b102\r", "key,speed\r\n0,102\r\n"},
      // Letters of code page 437, typed in the editor and in UTF-8 in the file; both cut
      // the last name to its 15 letters.
      {"a name", KINDPLAYERS, 3, false,
       std::string(5, '\b') + "J\x94rg\r" + std::string(6, '\b') + "M\x81llerssonnenbergerstein\r",
       "key,name\r\n0,J\xC3\xB6rg M\xC3\xBCllerssonnenbergerstein\r\n"},
      {"a hand", KINDGOALIES, 15, false, "\bR\r", "key,glove hand\r\n52,R\r\n"},
      {"goals allowed", KINDGOALIES, 6, false, "\b\b7\r", "key,goals allowed\r\n52,7\r\n"},
      {"a team name", KINDTEAMS, 0, false, std::string(5, '\b') + "Omega\r\x1b", "team_index,name\r\n0,Omega\r\n"},
      {"a team rating", KINDTEAMS, 17, false, "\b\b\b201\r", "team_index,penalty killing\r\n0,201\r\n"},
  };
  for (const SameEdit& e : edits) {
    SCOPED_TRACE(e.name);
    fixture::League l;
    l.team(0, "ALP", "Alpha", "Alp");
    const uint16_t skater = l.player(0, 9, 'C', "Wayne", "Skater");
    l.stat(skater, GOALS, 7).stat(skater, ASSISTS, 4).att(skater, SPEED, 35);
    const uint16_t goalie = l.player(0, 30, 'G', "Patrick", "Keeper");
    l.stat(goalie, GAMESPLAYED, 2).stat(goalie, GOALSALLOWED, 3).stat(goalie, SHOTSAGAINST, 40);
    l.att(goalie, GLOVEHAND, 2);
    l.teamByte(0, PENALTYKILLRATING, 50);
    ASSERT_EQ(skater, 0);
    ASSERT_EQ(goalie, 52);
    fixture::TempDir byImport, byEditor, io;
    l.writeTo(byImport.path());
    l.writeTo(byEditor.path());

    writeText(io.path() / "edit.csv", e.csv);
    std::vector<std::string> args = {"--dir", byImport.path().string(), "--apply", "edit.csv"};
    if (e.playoffs) args.push_back("--playoffs");
    const ToolRun r = run("rinktool-import", args, io.path());
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    {
      l.install();
      fixture::InDir in(byEditor.path());
      SORTCNT = e.kind;
      COLUMNCNT = SORTTABLE[e.kind].REGULARCOLUMNS[e.column].PAGE;
      FLAG = e.playoffs ? FLAGPLAYOFFS : 0;
      SELECTCOLUMNTABLES();
      SORTTYPE = e.kind == KINDTEAMS ? 0 : 3;
      TEAM = 0;
      MAKEPLAYERLIST(0);
      PLAYERCURSORX = e.column;
      // The first row: the one skater, the one goalie, and Alpha first of the teams by name.
      ASSERT_NE(CURSORENTRY(), nullptr);
      console::ScopedScript script;
      script->keys(e.keys).key(13);  // the edit, then the key "Save completed" waits for
      EDITOI();
      SAVE(0);
      EXPECT_EQ(script->pending(), 0u);
      EXPECT_EQ(MODIFIED, 0);
    }
    const auto imported = folderBytes(byImport.path()), edited = folderBytes(byEditor.path());
    ASSERT_EQ(imported.size(), edited.size());
    for (const auto& [name, bytes] : imported) EXPECT_TRUE(bytes == edited.at(name)) << name << " differs";
    fixture::TempDir untouched;
    l.writeTo(untouched.path());
    EXPECT_NE(imported, folderBytes(untouched.path()));  // the edit did change the league
  }
}

}  // namespace

namespace {

// The save is the editor's: every save set found at start-up gets the same bytes as the
// main files, and a save that fails is reported as a failure.
TEST(ImportSave, WritesTheSaveSetsAndReportsAFailedSave) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  for (const char* base : {"key", "att", "season", "teams", "carteams"})
    fs::copy_file(dir.path() / (std::string(base) + ".db"), dir.path() / (std::string(base) + ".03"));
  const ToolRun exported = run("rinktool-export", {"--dir", dir.path().string(), "--list", "teams", "--format", "csv"}, io.path());
  ASSERT_EQ(exported.status, 0);
  Table t = csvTable(exported.out);
  t[1][column(t, "passing")] = t[1][column(t, "passing")] == "99" ? "98" : "99";
  writeText(io.path() / "t.csv", csvText(t));
  const ToolRun applied = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "t.csv"}, io.path());
  ASSERT_EQ(applied.status, 0) << applied.err;
  const auto files = folderBytes(dir.path());
  for (const char* base : {"key", "att", "season", "teams", "carteams"})
    EXPECT_EQ(files.at(std::string(base) + ".03"), files.at(std::string(base) + ".db")) << base;

  // A save set whose teams file can't be replaced (a folder of that name) stops the save.
  fs::copy_file(dir.path() / "key.db", dir.path() / "key.05");
  fs::create_directory(dir.path() / "teams.05");
  t[1][column(t, "passing")] = t[1][column(t, "passing")] == "99" ? "98" : "99";
  writeText(io.path() / "t.csv", csvText(t));
  const ToolRun failed = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "t.csv"}, io.path());
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "rinktool-import: not saved: Couldn't open 'teams.05' for writing\n");
  EXPECT_EQ(failed.out.find(", saved"), std::string::npos) << failed.out;
}

// While the editor has the league open (it holds the folder's lock), --apply writes nothing.
TEST(ImportSave, NothingIsWrittenWhileTheEditorHasTheLeague) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const ToolRun exported = run("rinktool-export", {"--dir", dir.path().string(), "--list", "teams", "--format", "csv"}, io.path());
  ASSERT_EQ(exported.status, 0);
  Table t = csvTable(exported.out);
  t[1][column(t, "passing")] = t[1][column(t, "passing")] == "99" ? "98" : "99";
  writeText(io.path() / "t.csv", csvText(t));
  const auto before = folderBytes(dir.path());
  ASSERT_EQ(LOCKFOLDER(dir.path().string()), FOLDERLOCK::HELD);  // this process stands for the editor
  const ToolRun refused = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "t.csv"}, io.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "rinktool-import: the league is open in the editor; nothing written\n");
  EXPECT_EQ(folderBytes(dir.path()), before);
  UNLOCKFOLDER();
  const ToolRun applied = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "t.csv"}, io.path());
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_NE(folderBytes(dir.path()).at("teams.db"), before.at("teams.db"));
}

// A teams.db that is empty or cut short of one whole team holds no team: a row of the
// teams file is an error that names no range (never "0 to -1").
TEST(ImportFiles, TeamsOfALeagueWithoutTeams) {
  for (const size_t length : {size_t{0}, size_t{41}}) {
    SCOPED_TRACE(length);
    fixture::TempDir dir, io;
    sampleLeague(dir.path());
    fs::resize_file(dir.path() / "teams.db", length);
    const auto before = folderBytes(dir.path());
    writeText(io.path() / "teams.csv", "team_index,name\r\n0,Otters\r\n");
    const ToolRun r = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "teams.csv"}, io.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rinktool-import: teams.csv:2: team_index: the league has no team 0 (teams.db holds no team)\n"
                     "rinktool-import: 1 error; nothing written\n");
    EXPECT_EQ(folderBytes(dir.path()), before);
  }
}

TEST(ImportJson, ErrorsNameTheArrayIndex) {
  fixture::TempDir dir, io;
  sampleLeague(dir.path());
  const auto before = folderBytes(dir.path());
  const ToolRun exported = run("rinktool-export", {"--dir", dir.path().string(), "--list", "goalies", "--all", "--format", "json"}, io.path());
  ASSERT_EQ(exported.status, 0);
  // The second goalie's wins become a text, and a member is added that no column has.
  std::string json = exported.out;
  size_t second = json.find("\n    {", json.find("\n    {") + 1);
  ASSERT_NE(second, std::string::npos);
  const size_t wins = json.find("\"wins\": ", second);
  json.replace(wins + 8, json.find(',', wins) - wins - 8, "\"many\"");
  json.insert(json.find('{', second) + 1, "\"saves\": 3, ");
  writeText(io.path() / "g.json", json);
  const ToolRun r = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "g.json"}, io.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rinktool-import: g.json: unknown column 'saves' for the players and goalies\n"
                   "rinktool-import: 1 error; nothing written\n");
  json.erase(json.find("\"saves\": 3, "), 12);
  writeText(io.path() / "g.json", json);
  const ToolRun r2 = run("rinktool-import", {"--dir", dir.path().string(), "--apply", "g.json"}, io.path());
  EXPECT_EQ(r2.status, 1);
  EXPECT_EQ(r2.err, "rinktool-import: g.json[1]: wins: 'many' is not a number\n"
                    "rinktool-import: 1 error; nothing written\n");
  EXPECT_EQ(folderBytes(dir.path()), before);
  // Not JSON at all.
  writeText(io.path() / "bad.json", "[{\"key\": 52,");
  const ToolRun bad = run("rinktool-import", {"--dir", dir.path().string(), "bad.json"}, io.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad.json:1: not JSON as the export writes it"), std::string::npos) << bad.err;
}

}  // namespace
