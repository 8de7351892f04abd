// The tools beside a save the editor left interrupted: the ones that only read say that it
// is waiting and which state they show, and the import's --apply, which completes it, says
// that it did.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "db/known_files.h"
#include "db/league_names.h"
#include "db/player_layout.h"
#include "support/league.h"
#include "tool_run.h"

namespace {

using namespace tooltest;

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A manifest of the save format: the header, four NUL-ended fields a replacement (the
// game file, its temporary, the new size and hash), the trailer.
std::string manifestOf(const std::vector<std::pair<std::string, std::string>>& replacements,
                       const std::map<std::string, std::string>& bytes) {
  std::string text("rinktool-save 2", 16);
  const auto field = [&](const std::string& value) { text.append(value.c_str(), value.size() + 1); };
  for (const auto& [name, temporary] : replacements) {
    const std::string& b = bytes.at(name);
    field(name);
    field(temporary);
    field(std::to_string(b.size()));
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(HASHBYTES(reinterpret_cast<const uint8_t*>(b.data()), b.size())));
    field(hash);
  }
  field("end");
  return text;
}

// The sample league with a save stopped after its manifest: the first goalie renamed
// (key.db) and one of his season's words changed (season.db); `made` of the two already
// put in place.
struct Interrupted {
  fs::path dir;
  std::string oldName, newName = "Zedekiah";
  std::map<std::string, std::string> fresh;

  Interrupted(const fs::path& d, int made) : dir(d) {
    sampleLeague(dir);
    std::string key = fixture::readText(dir / "key.db"), season = fixture::readText(dir / "season.db");
    oldName = key.substr(FIRSTNAME, key.find('\0', FIRSTNAME) - FIRSTNAME);
    key.replace(FIRSTNAME, newName.size() + 1, newName + '\0');
    season[0] = static_cast<char>(season[0] ^ 0x55);
    fresh = {{"key.db", key}, {"season.db", season}};
    const std::vector<std::pair<std::string, std::string>> replacements = {{"key.db", ".key.db.Ab12Cd"},
                                                                           {"season.db", ".season.db.Xy34Zw"}};
    for (size_t i = 0; i < replacements.size(); ++i)
      writeText(dir / (static_cast<int>(i) < made ? replacements[i].first : replacements[i].second),
                fresh[replacements[i].first]);
    writeText(dir / MANIFESTNAME, manifestOf(replacements, fresh));
  }
};

struct ReaderCase {
  const char* what;
  int made;                    // of the save's two replacements
  std::string tool;
  std::vector<std::string> args;  // DIR stands for the league's folder
  std::string state;           // what the note says the files are
  bool showsNewName;
};

TEST(InterruptedSave, ToolsThatOnlyReadSayItIsWaitingAndWhatTheyShow) {
  const std::string before = "these are the files as they were before it";
  const ReaderCase cases[] = {
      {"export, nothing in place", 0, "rinktool-export", {"--dir", "DIR", "--list", "goalies", "--all", "--format", "csv"}, before, false},
      {"export as text", 0, "rinktool-export", {"--dir", "DIR", "--list", "goalies", "--all"}, before, false},
      {"export, one file in place", 1, "rinktool-export", {"--dir", "DIR", "--list", "goalies", "--all", "--format", "json"},
       "1 of its 2 files replaced and the others as they were before it", true},
      {"export, every file in place", 2, "rinktool-export", {"--dir", "DIR", "--list", "goalies", "--all", "--format", "csv"},
       "every file of it is in place already", true},
      {"diff", 0, "rinktool-diff", {"DIR", "OTHER"}, before, false},
      {"import's dry run", 1, "rinktool-import", {"--dir", "DIR", "FILE"}, "1 of its 2 files replaced", false},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::TempDir league, other, io;
    const Interrupted save(league.path(), c.made);
    sampleLeague(other.path());
    writeText(io.path() / "one.csv", "key,goals allowed\r\n0,0\r\n");
    std::vector<std::string> args;
    for (const std::string& a : c.args)
      args.push_back(a == "DIR" ? league.path().string() : a == "OTHER" ? other.path().string() : a == "FILE" ? "one.csv" : a);
    const auto files = folderBytes(league.path());
    const ToolRun r = run(c.tool, args, io.path());
    EXPECT_NE(r.err.find(c.tool + ": note: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("an interrupted save is waiting ('"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.state), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rinktool-import --apply, completes it"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("\n"), r.err.size() - 1) << "one line: " << r.err;
    if (c.tool == "rinktool-export") {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out.find(save.newName) != std::string::npos, c.showsNewName) << r.out.substr(0, 400);
      EXPECT_EQ(r.out.find(save.oldName) == std::string::npos, c.showsNewName);
    }
    if (c.tool == "rinktool-diff") {
      EXPECT_NE(r.err.find(league.path().string() + ": an interrupted"), std::string::npos);
    }
    EXPECT_EQ(folderBytes(league.path()), files) << "a tool that only reads changed the league";
  }
}

// The editor's unsaved edits stop --apply; the dry run, which a user runs first, says so.
TEST(UnsavedEdits, TheImportsDryRunSaysApplyWouldRefuse) {
  fixture::TempDir league, io;
  sampleLeague(league.path());
  writeText(league.path() / ".rinktool-journal", "edits");
  writeText(io.path() / "one.csv", "key,goals allowed,values\r\n0,0,season\r\n");
  const auto files = folderBytes(league.path());
  const ToolRun dry = run("rinktool-import", {"--dir", league.path().string(), "one.csv"}, io.path());
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.err, "rinktool-import: note: the league has unsaved edits of the editor in a journal ('.rinktool-journal'); "
                     "these are the files as last saved, and --apply writes nothing until the editor restores or "
                     "declines them\n");
  const ToolRun applied = run("rinktool-import", {"--dir", league.path().string(), "--apply", "one.csv"}, io.path());
  EXPECT_EQ(applied.status, 1);
  EXPECT_NE(applied.err.find("unsaved edits of the editor are waiting"), std::string::npos) << applied.err;
  EXPECT_EQ(folderBytes(league.path()), files);
}

TEST(InterruptedSave, AManifestThatIsNotOursIsNamedAsNotCompleted) {
  fixture::TempDir league, io;
  sampleLeague(league.path());
  writeText(league.path() / MANIFESTNAME, "rinktool-save 9");
  const ToolRun r = run("rinktool-export", {"--dir", league.path().string()}, io.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("is waiting, but it is not a save this program completes; these are the files as they are on disk"),
            std::string::npos)
      << r.err;
}

TEST(InterruptedSave, TheImportsApplyCompletesItAndSaysSo) {
  for (const int made : {0, 1}) {
    SCOPED_TRACE(made);
    fixture::TempDir league, io;
    const Interrupted save(league.path(), made);
    // A file that holds the goalie's name as the completed save has it: nothing to change.
    writeText(io.path() / "same.csv", "key,name,values\r\n0," + save.newName + " " +
                                          [&] {
                                            const std::string key = save.fresh.at("key.db");
                                            return key.substr(LASTNAME, key.find('\0', LASTNAME) - LASTNAME);
                                          }() +
                                          ",season\r\n");
    const ToolRun r = run("rinktool-import", {"--dir", league.path().string(), "--apply", "same.csv"}, io.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "rinktool-import: note: the last save was interrupted; it has been completed\n");
    EXPECT_EQ(r.out, "No changes; nothing written\n");
    EXPECT_FALSE(fs::exists(league.path() / MANIFESTNAME));
    for (const auto& [name, bytes] : save.fresh) EXPECT_TRUE(fixture::readText(league.path() / name) == bytes) << name;
    // Done once: the next run has nothing to say.
    const ToolRun again = run("rinktool-import", {"--dir", league.path().string(), "--apply", "same.csv"}, io.path());
    EXPECT_EQ(again.err, "");
  }
}

}  // namespace
