// rinktool-export --where, run as a program on the sample league: for every list kind, page,
// season and Changes setting, the filtered CSV is the unfiltered CSV's rows that pass the
// condition as this test computes it from their fields; refused filters exit 2 with the
// place of the fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/league.h"
#include "tool_run.h"

namespace fs = std::filesystem;

namespace {

using Row = std::map<std::string, std::string>;

// Splits one CSV record into its fields. The list starts with one empty field, so an empty line
// gives one field, not none, and a trailing comma gives a last empty field. For example a,"b
// ""x"", c" gives two fields: a, and b "x", c.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A doubled quote inside quotes is one literal quote. This has to be tested before the plain
    // quote below, which would otherwise close the field, and the extra ++i steps over the second
    // of the pair.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += '"', ++i;
    else if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// lines[i] and rows[i] are the same record, once as raw text and once by column name, so a row can
// be judged by its fields and then compared as text.
struct Table {
  std::vector<std::string> header;
  std::vector<std::string> lines;  // the records as written
  std::vector<Row> rows;
};

// Records are cut at each CRLF before quotes are considered, so no field may contain one. The last
// record is read with or without its CRLF, and a closing CRLF adds no empty row.
Table parseCsv(const std::string& csv) {
  Table t;
  size_t at = 0;
  while (at < csv.size()) {
    const size_t end = csv.find("\r\n", at);
    const std::string line = csv.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? csv.size() : end + 2;
    // The first line becomes the header. fields() never returns an empty list, so this branch runs
    // once.
    if (t.header.empty()) {
      t.header = fields(line);
      continue;
    }
    const std::vector<std::string> f = fields(line);
    Row r;
    // Fields are matched to columns by position. Fields beyond the header are dropped, and a
    // column the record is too short for is left out of the row, so at() on it throws.
    for (size_t i = 0; i < f.size() && i < t.header.size(); ++i) r[t.header[i]] = f[i];
    t.lines.push_back(line);
    t.rows.push_back(r);
  }
  return t;
}

// The oracle's numbers: the CSV's decimals as they are written.
double num(const Row& r, const std::string& column) { return std::atof(r.at(column).c_str()); }
// Only the cell is lowered, so part must be given in lower case: name~SON in a filter is checked
// here with "son".
bool has(const Row& r, const std::string& column, const std::string& part) {
  std::string s = r.at(column);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s.find(part) != std::string::npos;
}

// Each value is 1 << the kind's index in KINDNAMES, so G | T is 6 and selects indexes 1 and 2.
enum Kinds { P = 1, G = 2, T = 4 };  // the kinds a case is run on

// The text uses the filter's short column names, while passes reads the CSV's header names. A
// column that passes reads must be on every page the case runs on, since at() throws for a missing
// one.
struct WhereCase {
  const char* text;
  int kinds;
  std::function<bool(const Row&)> passes;
};

const char* const KINDNAMES[3] = {"players", "goalies", "teams"};

class ExportWhere : public ::testing::Test {
 protected:
  // The league is made once and shared by all tests of the suite, which only export from it.
  static void SetUpTestSuite() {
    dir = new fixture::TempDir;
    // std::system goes through a shell, so the path is quoted.
    const std::string command = std::string(RINKTOOL_SAMPLE) + " " + tooltest::quote((dir->path() / "l").string()) +
                                " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static tooltest::ToolRun exportWith(std::vector<std::string> args) {
    return tooltest::run("rinktool-export", args, dir->path() / "l");
  }
  static fixture::TempDir* dir;
};
fixture::TempDir* ExportWhere::dir = nullptr;

TEST_F(ExportWhere, RowsAreTheUnfilteredRowsThatPass) {
  const std::vector<WhereCase> cases = {
      {"P=D and GP>=20", P, [](const Row& r) { return r.at("position") == "D" && num(r, "games played") >= 20; }},
      {"GP>=10 or G>5", P, [](const Row& r) { return num(r, "games played") >= 10 || num(r, "goals") > 5; }},
      {"GP>=10", G | T, [](const Row& r) { return num(r, "games played") >= 10; }},
      {"SPD<50", P | G, [](const Row& r) { return num(r, "speed") < 50; }},
      {"T=ALD,ESG,KES", P | G, [](const Row& r) {
         // A comma list passes when the whole team code equals any one of its values.
         const std::string& t = r.at("team");
         return t == "ALD" || t == "ESG" || t == "KES";
       }},
      {"name~berg or name~SON", P | G | T, [](const Row& r) { return has(r, "name", "berg") || has(r, "name", "son"); }},
      {"PCT>=10.5", P, [](const Row& r) { return num(r, "shooting percentage") >= 10.5 - 1e-9; }},
      {"PCT>=0.905 and not GAA>2.5", G, [](const Row& r) {
         // The slack is far smaller than a printed decimal step, so it only settles equality:
         // 0.905 passes >=0.905, and 2.5 is not above 2.5, so the "not" keeps that row.
         return num(r, "percentage of saves") >= 0.905 - 1e-9 && !(num(r, "goals against average") > 2.5 + 1e-9);
       }},
      {"'plus/minus'<0 or +/->5", P, [](const Row& r) { return num(r, "plus/minus") < 0 || num(r, "plus/minus") > 5; }},
      {"PT>20 and AVG<=12.5", T, [](const Row& r) {
         return num(r, "points") > 20 && num(r, "average penalty minutes per game") <= 12.5 + 1e-9;
       }},
  };
  int compared = 0, passing = 0;
  for (const WhereCase& c : cases)
    for (int16_t kind = 0; kind < 3; ++kind) {
      // Skips the kinds whose bit the case lacks; with P | G, kind 2 tests bit 4 and is passed
      // over.
      if (!(c.kinds & (1 << kind))) continue;
      const int pages = kind == 2 ? 3 : 2;
      for (int page = 1; page <= pages; ++page)
        for (int playoffs = 0; playoffs < 2; ++playoffs)
          for (int changes = 0; changes < 2; ++changes) {
            // With both seasons this leaves 6 runs of a case for players, 8 for goalies and 10 for
            // teams.
            if (changes && !(page == 1 || (page == 2 && kind != 0))) continue;  // pages that show changes
            std::vector<std::string> args = {"--list", KINDNAMES[kind], "--page", std::to_string(page),
                                             "--format", "csv"};
            if (kind != 2) args.push_back("--all");
            if (playoffs) args.push_back("--playoffs");
            if (changes) args.push_back("--changes");
            const std::string what = std::string(c.text) + " " + KINDNAMES[kind] + " page " + std::to_string(page) +
                                     (playoffs ? " play-offs" : "") + (changes ? " changes" : "");
            // The unfiltered run must come before --where is added to args, so the two runs differ
            // in the filter alone.
            const tooltest::ToolRun whole = exportWith(args);
            ASSERT_EQ(whole.status, 0) << what << whole.err;
            args.insert(args.end(), {"--where", c.text});
            const tooltest::ToolRun filtered = exportWith(args);
            // ASSERT ends the test here, because the output of a failed run would not be worth
            // comparing.
            ASSERT_EQ(filtered.status, 0) << what << filtered.err;
            const Table all = parseCsv(whole.out), shown = parseCsv(filtered.out);
            EXPECT_EQ(shown.header, all.header) << what;
            // Expected lines keep the unfiltered order and exact text, so a filter that reordered
            // or reformatted rows would fail too.
            std::vector<std::string> expected;
            for (size_t i = 0; i < all.rows.size(); ++i)
              if (c.passes(all.rows[i])) expected.push_back(all.lines[i]);
            EXPECT_EQ(shown.lines, expected) << what;
            ++compared;
            // Adds 1 only for a real split: 3 rows kept of 10 count, 0 of 10 or 10 of 10 do not.
            passing += !expected.empty() && expected.size() < all.lines.size();
          }
    }
  // The sample's values make most cases split their list: a filter that kept all or nothing
  // everywhere would compare nothing.
  EXPECT_GT(passing, compared / 2) << passing << " of " << compared << " runs split their list";
}

TEST_F(ExportWhere, TextOutputSaysTheFilterIsOn) {
  const tooltest::ToolRun whole = exportWith({"--all"});
  const tooltest::ToolRun filtered = exportWith({"--all", "--where", "P=D and GP>=20"});
  ASSERT_EQ(filtered.status, 0) << filtered.err;
  const std::string title = "Filter: P=D and GP>=20\n";
  // This must be an ASSERT: if the output were shorter than the title, the substr(title.size())
  // below would throw.
  ASSERT_EQ(filtered.out.compare(0, title.size(), title), 0) << filtered.out.substr(0, 80);
  const size_t headerEnd = whole.out.find('\n');
  // The header line follows the title unchanged; an empty filter is the unfiltered output.
  EXPECT_EQ(filtered.out.substr(title.size(), headerEnd + 1), whole.out.substr(0, headerEnd + 1));
  // A filter of blanks counts as empty, so not even the title line is printed.
  EXPECT_EQ(exportWith({"--all", "--where", "  "}).out, whole.out);
}

TEST_F(ExportWhere, RefusedFiltersExitTwoWithThePlace) {
  // Places count characters from 1: in P=D and (GP>3 the open bracket is the ninth. A known column
  // that the chosen list lacks is reported with the list's name and no place. The decimals allowed
  // depend on the list: 0.905 is refused here, yet the goalies' PCT accepts it in the cases above.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--where", "GPP>3"}, "rinktool-export: unknown column 'GPP' at 1\n"},
      {{"--where", "GP>=x"}, "rinktool-export: expected a number after '>=' at 5\n"},
      {{"--where", "P=D and (GP>3"}, "rinktool-export: the '(' is not closed at 9\n"},
      {{"--list", "teams", "--where", "SPD<50"}, "rinktool-export: no column 'SPD' in the teams list\n"},
      {{"--list", "goalies", "--where", "PCT>=10.5 and G>1"}, "rinktool-export: no column 'G' in the goalies list\n"},
      {{"--where", "PCT>=0.905"}, "rinktool-export: '0.905' has too many decimals ('PCT' prints 1) at 6\n"},
  };
  for (const auto& [args, message] : cases) {
    const tooltest::ToolRun r = exportWith(args);
    // EXPECT rather than ASSERT, so one wrong message does not hide the remaining cases.
    EXPECT_EQ(r.status, 2) << message;
    EXPECT_EQ(r.err, message);
    // Nothing may reach standard output, so a refused filter cannot leave a partial list behind.
    EXPECT_EQ(r.out, "") << message;
  }
}

}  // namespace
