// The command-line convention every program keeps: -h and --help alike, --version with the
// project's one version, error lines after the program's name, and --help listing the same
// exit statuses as the manual page.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tools/tool_run.h"

namespace {

using tooltest::ToolRun;
namespace fs = std::filesystem;

const char* const PROGRAMS[] = {"rinktool", "rinktool-sample", "rinktool-export", "rinktool-import",
                                "rinktool-diff", "rinktool-site"};

std::string projectVersion() {
  const std::string cmake = fixture::readText(fs::path(RINKTOOL_SOURCE_DIR) / "CMakeLists.txt");
  std::smatch m;
  return std::regex_search(cmake, m, std::regex("project\\(rinktool VERSION ([0-9.]+)")) ? m[1].str() : "?";
}

// The statuses of a help text's "Exit status:" list ("  20  meaning").
std::set<int> helpStatuses(const std::string& help) {
  std::set<int> found;
  const size_t start = help.find("\nExit status:\n");
  if (start == std::string::npos) return found;
  const std::string list = help.substr(start);
  const std::regex row("\n  ([0-9]+) +[^ ]");
  for (auto i = std::sregex_iterator(list.begin(), list.end(), row); i != std::sregex_iterator(); ++i)
    found.insert(std::stoi((*i)[1].str()));
  return found;
}

// The statuses of a manual page's EXIT STATUS section (".TP" then ".B 20").
std::set<int> manualStatuses(const std::string& program) {
  const std::string page = fixture::readText(fs::path(RINKTOOL_SOURCE_DIR) / "doc" / (program + ".1"));
  std::set<int> found;
  const size_t start = page.find("\n.SH EXIT STATUS\n");
  if (start == std::string::npos) return found;
  const size_t end = page.find("\n.SH ", start + 1);
  const std::string section = page.substr(start, end - start);
  const std::regex row("\n\\.TP\n\\.B ([0-9]+)\n");
  for (auto i = std::sregex_iterator(section.begin(), section.end(), row); i != std::sregex_iterator(); ++i)
    found.insert(std::stoi((*i)[1].str()));
  return found;
}

TEST(Conventions, HelpVersionAndUsageErrorsOfEveryProgram) {
  fixture::TempDir dir;
  const std::string version = projectVersion();
  for (const char* program : PROGRAMS) {
    SCOPED_TRACE(program);
    const std::string name = program;
    const ToolRun help = tooltest::run(name, {"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("  -h, --help "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("  --version "), std::string::npos) << help.out;

    const ToolRun shortHelp = tooltest::run(name, {"-h"}, dir.path());
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);

    const ToolRun shown = tooltest::run(name, {"--version"}, dir.path());
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, name + " " + version + "\n");
    EXPECT_EQ(shown.err, "");

    // Every status the page names is in --help, and no other; 2 is every program's usage error.
    const std::set<int> statuses = helpStatuses(help.out);
    EXPECT_EQ(statuses, manualStatuses(name));
    EXPECT_TRUE(statuses.count(2));

    struct Bad {
      std::vector<std::string> args;
      std::string message;
    } bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--version=2"}, "option '--version' takes no value"},
        {{"--help=all"}, "option '--help' takes no value"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},  // the first problem is the one told
    };
    for (const Bad& b : bad) {
      SCOPED_TRACE(b.args[0]);
      const ToolRun r = tooltest::run(name, b.args, dir.path());
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, name + ": " + b.message + " (see " + name + " --help)\n");
    }
  }
}

// The same option rows read a value after the option or after '=', and say which option
// lacks one or takes none.
TEST(Conventions, OptionValuesTheSameWayInEveryTool) {
  fixture::TempDir dir;
  struct Case {
    const char* program;
    std::vector<std::string> args;
    int status;
    const char* err;  // the whole of standard error
  } cases[] = {
      {"rinktool-export", {"--format"}, 2, "rinktool-export: option '--format' needs a value (see rinktool-export --help)\n"},
      {"rinktool-export", {"--format=xml"}, 2, "rinktool-export: unknown format 'xml' (text, csv or json) (see rinktool-export --help)\n"},
      {"rinktool-export", {"--all=yes"}, 2, "rinktool-export: option '--all' takes no value (see rinktool-export --help)\n"},
      {"rinktool-diff", {"--format", "xml", "a", "b"}, 2, "rinktool-diff: unknown format 'xml' (text, csv or json) (see rinktool-diff --help)\n"},
      {"rinktool-diff", {"a"}, 2, "rinktool-diff: two league folders are needed (see rinktool-diff --help)\n"},
      {"rinktool-import", {"--dir="}, 2, "rinktool-import: option '--dir' needs a folder (see rinktool-import --help)\n"},
      {"rinktool-import", {"a.csv", "b.csv"}, 2, "rinktool-import: unexpected argument 'b.csv' (one file at a time) (see rinktool-import --help)\n"},
      {"rinktool-import", {}, 2, "rinktool-import: no file to import (see rinktool-import --help)\n"},
      {"rinktool-import", {"--", "--missing.csv"}, 1, "rinktool-import: Couldn't read '--missing.csv': No such file or directory\n"},
      {"rinktool-sample", {"--seed=ten", "x"}, 2, "rinktool-sample: the seed must be a number (see rinktool-sample --help)\n"},
      {"rinktool", {"--no-lock=1"}, 2, "rinktool: option '--no-lock' takes no value (see rinktool --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]));
    const ToolRun r = tooltest::run(c.program, c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
}

// A user's argument quoted by a usage error reaches the terminal as every message does:
// its control bytes as visible escapes, never raw (an ESC there sets a title or clears
// the screen).
TEST(Conventions, UsageErrorsShowControlBytesOfTheArgumentAsEscapes) {
  fixture::TempDir dir;
  const std::string hostile = "Z\x1b]0;T\x07\x9b\r\n";
  const std::string shown = "Z\\x1b]0;T\\x07\\x9b\\x0d\\x0a";
  struct Case {
    const char* program;
    std::vector<std::string> args;
    std::string err;  // after "program: "
  } cases[] = {
      {"rinktool", {"--" + hostile}, "unknown option '--" + shown + "'"},
      {"rinktool", {"a", hostile}, "only one folder, not also '" + shown + "'"},
      {"rinktool-export", {"--list", hostile}, "unknown list '" + shown + "' (players, goalies or teams)"},
      {"rinktool-export", {"--page=" + hostile}, "page '" + shown + "' out of range: the players have pages 1 to 2"},
      {"rinktool-export", {hostile}, "unexpected argument '" + shown + "'"},
      {"rinktool-import", {"--format", hostile, "x"}, "unknown format '" + shown + "' (csv or json)"},
      {"rinktool-import", {"a", hostile}, "unexpected argument '" + shown + "' (one file at a time)"},
      {"rinktool-diff", {"--format", hostile, "a", "b"}, "unknown format '" + shown + "' (text, csv or json)"},
      {"rinktool-sample", {"--" + hostile}, "unknown option '--" + shown + "'"},
      {"rinktool-site", {hostile}, "unexpected argument '" + shown + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const ToolRun r = tooltest::run(c.program, c.args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(c.program) + ": " + c.err + " (see " + c.program + " --help)\n");
  }
}

}  // namespace
