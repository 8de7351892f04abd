// The site's write is all or nothing: a failure or a kill at any step before the renames
// leaves the site's folder as it was, and no temporary of it outlives the next run.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "db/os_files.h"
#include "site/site_output.h"
#include "support/league.h"
#include "tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
using rinksite::SiteFile;

// Every entry of a folder as it is (a link not followed): a file's bytes, a link's target,
// a folder's mark; so that any change of any kind shows.
std::map<std::string, std::string> entries(const fs::path& dir) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink()) all[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) all[name] = "folder";
    else all[name] = fixture::readText(e.path());
  }
  return all;
}

bool isTemporaryName(const std::string& name) { return name.find(".out-") != std::string::npos; }

std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& [name, bytes] : entries(dir))
    if (isTemporaryName(name)) found.push_back(name);
  return found;
}

void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A league, and a site folder beside it with the old site and a file of the user's.
struct OldSite {
  fixture::TempDir root;
  fs::path league = root.path() / "league", site = root.path() / "site";
  std::vector<SiteFile> files = {{"a.html", std::string(3000, 'a')},
                                 {"b.html", std::string(3000, 'b')},
                                 {"c.html", std::string(200000, 'c')},
                                 {"d.css", "d"}};
  OldSite() {
    fixture::League(4).writeTo(league);
    fs::create_directory(site);
    for (const SiteFile& f : files) writeFile(site / f.name, "old " + f.name);
    writeFile(site / "notes.txt", "the user's");
  }
  rinksite::WriteResult write() const { return rinksite::writeSite(site.string(), league.string(), files); }
};

// A fault at the third of four pages: the two before it were written and flushed under their
// temporary names, yet none is put in place, and none of the temporaries is left.
TEST(SiteWrite, AFailureMidwayLeavesTheFolderAsItWas) {
  struct Case {
    const char* what;
    void (*plant)(const OldSite&);
    int status;
    const char* message;
  } const cases[] = {
      {"the third page's name planted as a folder",
       [](const OldSite& s) {
         fs::remove(s.site / "c.html");
         fs::create_directory(s.site / "c.html");
       },
       1, "not a file or a device"},
      {"the third page's name a link onto a game file",
       [](const OldSite& s) {
         fs::remove(s.site / "c.html");
         fs::create_symlink(s.league / "key.db", s.site / "c.html");
       },
       2, "is a game file"},
      {"the file-size limit reached by the third page (a full disk)", nullptr, 1, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OldSite s;
    if (c.plant) c.plant(s);
    const auto before = entries(s.site);
    const auto league = tooltest::folderBytes(s.league);
    rinksite::WriteResult result;
    if (c.plant) {
      result = s.write();
    } else {
      // Larger than the first pages, smaller than the third.
      rlimit saved{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
      rlimit small = saved;
      small.rlim_cur = 100000;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      result = s.write();
      setrlimit(RLIMIT_FSIZE, &saved);
    }
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    EXPECT_EQ(entries(s.site), before);
    EXPECT_EQ(tooltest::folderBytes(s.league), league);
  }
}

// A run writes every page, leaves the user's files alone, and removes the temporaries a
// killed run left of its own pages, and nothing that merely looks like one.
TEST(SiteWrite, ReplacesItsPagesAndRemovesOnlyItsOwnStaleTemporaries) {
  const OldSite s;
  writeFile(s.site / ".a.html.out-Ab12Cd", "stale");
  writeFile(s.site / ".d.css.out-Zz99zz", "stale");
  const std::map<std::string, std::string> kept = {
      {".notes.txt.out-Ab12Cd", "a temporary of a name the site does not write"},
      {".a.html.out-Ab12C", "five characters"},
      {".a.html.out-Ab1-Cd", "not a letter or digit"},
      {"a.html.out-Ab12Cd", "no leading dot"},
  };
  for (const auto& [name, text] : kept) writeFile(s.site / name, text);
  fs::create_directory(s.site / ".b.html.out-Folder");
  fs::create_symlink("notes.txt", s.site / ".c.html.out-Link00");

  const rinksite::WriteResult result = s.write();
  ASSERT_EQ(result.status, 0) << result.message;
  auto after = entries(s.site);
  for (const SiteFile& f : s.files) {
    EXPECT_EQ(after[f.name], f.bytes) << f.name;
    after.erase(f.name);
  }
  std::map<std::string, std::string> expected = kept;
  expected["notes.txt"] = "the user's";
  expected[".b.html.out-Folder"] = "folder";
  expected[".c.html.out-Link00"] = "link to notes.txt";
  EXPECT_EQ(after, expected);
}

// Whose a stale temporary is, is judged in the site's folder, not in the folder the run
// started from: started in a shared folder (world-writable, of root's group) beside a site
// folder of root's, a lookalike temporary of another account stays where it is.
TEST(SiteWrite, AnotherAccountsLookalikeTemporaryStaysWhereverTheRunStarts) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another account";
  const OldSite s;
  const fs::path shared = s.root.path() / "shared", planted = s.site / ".a.html.out-Ab12Cd";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(chown(shared.c_str(), 0, 0), 0);
  writeFile(planted, "another account's");
  ASSERT_EQ(chown(planted.c_str(), 65534, 0), 0);
  const fs::path before = fs::current_path();
  fs::current_path(shared);
  const rinksite::WriteResult result = s.write();
  fs::current_path(before);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(entries(s.site)[planted.filename().string()], "another account's");
}

// A site folder that is there already keeps its permissions: the site is written into it
// as it is (a shared or a web server's folder stays shared or served).
TEST(SiteWrite, AFolderThatIsThereKeepsItsPermissions) {
  for (const mode_t mode : {mode_t{01777}, mode_t{02775}, mode_t{0755}, mode_t{0711}}) {
    SCOPED_TRACE(mode);
    const OldSite s;
    ASSERT_EQ(chmod(s.site.c_str(), mode), 0);
    const fs::path before = fs::current_path();
    fs::current_path(s.league);  // the folder is prepared from the league's, as the program does
    const rinksite::WriteResult result = rinksite::prepareSiteFolder((s.site / "").string(), "site/");
    fs::current_path(before);
    ASSERT_EQ(result.status, 0) << result.message;
    struct stat st {};
    ASSERT_EQ(stat(s.site.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

// A site folder named by a symbolic link is refused as a link, written with or without a
// trailing slash (with one, the folder it leads to was written into, though another
// account may have chosen it), and the folder it leads to is untouched.
TEST(SiteWrite, AFolderThatIsALinkIsRefusedHoweverItIsWritten) {
  const OldSite s;
  const fs::path link = s.root.path() / "link";
  fs::create_symlink(s.site, link);
  const auto before = entries(s.site);
  for (const std::string suffix : {"", "/", "//"}) {
    SCOPED_TRACE("link" + suffix);
    const rinksite::WriteResult result = rinksite::prepareSiteFolder(link.string() + suffix, "link" + suffix);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.message, "Couldn't write the site into 'link" + suffix +
                                  "': a symbolic link, not a folder (name the folder it leads to); nothing written");
  }
  EXPECT_EQ(entries(s.site), before);
}

// The program killed (SIGKILL, by strace) at each system call from the first temporary it
// opens in the site's folder to its first rename: the folder holds the old site, byte for
// byte, beside the temporaries of the killed runs; the next run removes every one of them
// and puts the whole new site in place. Each write, flush and close of a temporary made to
// fail instead (a full disk, a failing one) ends the run with 1 and the old site whole.
TEST(SiteWrite, KilledAtEachStepBeforeTheRenamesLeavesTheOldSite) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  fixture::TempDir root;
  const fs::path league = root.path() / "league", site = root.path() / "site", log = root.path() / "calls";
  fixture::League l(4);
  l.team(0, "ACE", "Aces").team(1, "BEA", "Bears");
  l.player(0, 11, 'C', "Old", "Name");
  l.writeTo(league);
  const std::vector<std::string> args = {"--dir", "league", "--output", "site"};
  ASSERT_EQ(tooltest::run("rinktool-site", args, root.path()).status, 0);
  writeFile(site / "notes.txt", "the user's");
  const auto before = entries(site);
  const std::vector<std::string> newArgs = {"--dir", "league", "--output", "site", "--title", "New"};

  const std::string program = tooltest::quote(tooltest::toolPath("rinktool-site"));
  auto traced = [&](const std::string& options) {
    std::string command = "cd " + tooltest::quote(root.path().string()) +
                          " && ASAN_OPTIONS=detect_leaks=0 strace -f -qq " + options + " " + program;
    for (const std::string& a : newArgs) command += " " + tooltest::quote(a);
    return std::system((command + " >/dev/null 2>&1").c_str());
  };
  // The calls of one whole run, in order; then the window between the first temporary and
  // the first rename.
  ASSERT_EQ(traced("-y -o " + tooltest::quote(log.string())), 0);  // -y: each descriptor's path
  std::vector<std::string> calls, lines;
  {
    std::ifstream in(log);
    const std::regex call(R"(^\d+ +([a-z_0-9]+)\()");
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, call)) calls.push_back(m[1]), lines.push_back(line);
    }
  }
  size_t first = calls.size(), rename = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (first == calls.size() && calls[i].rfind("open", 0) == 0 && lines[i].find(".out-") != std::string::npos) first = i;
    if (rename == calls.size() && calls[i].rfind("rename", 0) == 0) rename = i;
  }
  ASSERT_LT(first, rename) << "no temporary opened before the first rename";
  ASSERT_LT(rename, calls.size());
  ASSERT_EQ(entries(site).size(), before.size()) << "the traced run left something behind";
  // The traced run wrote the new site; the killed runs begin from the old one again.
  for (const auto& [name, bytes] : before)
    if (name != "notes.txt") writeFile(site / name, bytes);
  ASSERT_EQ(entries(site), before);

  // Each write, flush and close of a temporary, wherever it comes, failing as a full or
  // failing disk makes it fail: the run says so and removes its temporaries itself. (Every
  // one comes before the first rename, so none may leave a page new.)
  const std::map<std::string, std::string> faults = {{"write", "ENOSPC"}, {"fsync", "EIO"}, {"close", "EIO"}};
  for (size_t n = first; n < calls.size(); ++n) {
    const std::string& name = calls[n];
    if (!faults.count(name) || lines[n].find(".out-") == std::string::npos) continue;
    const long k = std::count(calls.begin(), calls.begin() + static_cast<long>(n) + 1, name);
    SCOPED_TRACE("failing call " + std::to_string(n) + ": " + name + " #" + std::to_string(k));
    const int failed = traced("-o /dev/null -e trace=" + name + " -e inject=" + name + ":error=" + faults.at(name) +
                              ":when=" + std::to_string(k));
    EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 1) << failed;
    EXPECT_EQ(entries(site), before);
    for (const auto& [file, bytes] : before) writeFile(site / file, bytes);  // for the next case, whatever happened
  }

  for (size_t n = first; n < rename; ++n) {
    const std::string& name = calls[n];
    const long k = std::count(calls.begin(), calls.begin() + static_cast<long>(n) + 1, name);
    SCOPED_TRACE("killed at call " + std::to_string(n) + ": " + name + " #" + std::to_string(k));
    const int raw = traced("-o /dev/null -e trace=" + name + " -e inject=" + name + ":signal=SIGKILL:when=" + std::to_string(k));
    EXPECT_TRUE((WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL) || (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL))
        << "not killed: " << raw;
    auto now = entries(site);
    std::erase_if(now, [](const auto& e) { return isTemporaryName(e.first); });
    EXPECT_EQ(now, before);
    // Cleared by hand, so that every run makes the same calls as the listed one; the last
    // kill's are left for the next run to remove.
    if (n + 1 < rename)
      for (const std::string& t : temporaries(site)) fs::remove(site / t);
  }
  ASSERT_FALSE(temporaries(site).empty()) << "the last kill left no temporary: the kills missed the write";

  const tooltest::ToolRun run = tooltest::run("rinktool-site", newArgs, root.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(temporaries(site), std::vector<std::string>{});
  const auto after = entries(site);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.at("notes.txt"), "the user's");
  for (const auto& [name, bytes] : after) {
    if (name.ends_with(".html")) {
      EXPECT_NE(bytes.find("New"), std::string::npos) << name;
    }
  }
}

}  // namespace
