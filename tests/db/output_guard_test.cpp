// List output: which targets would reach a game file or one of the editor's own files, and
// how an output file replaces what was there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/os_files.h"
#include "db/output_guard.h"
#include "support/league.h"

namespace fs = std::filesystem;

namespace {

constexpr char BACKUP[] = "league/.rinktool-backup/2024-01-01_00-00-00";

// league/ holds the game files (the old snapshot under a DOS name), a folder sub/, the
// editor's own files and a backup folder; elsewhere/ holds links into it, hard links, and
// files of its own.
class OutputGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path league = root_.path() / "league", elsewhere = root_.path() / "elsewhere";
    const fs::path backup = root_.path() / BACKUP;
    fs::create_directories(league / "sub");
    fs::create_directories(elsewhere);
    fs::create_directories(backup / "deeper");
    for (const char* name : {"key.db", "att.db", "season.db", "schedule.db", "teams.db", "carteams.db", "SEASON.OLD", "key.03"})
      std::ofstream(league / name) << name;
    for (const char* name : {".rinktool-save", ".rinktool-lock", ".rinktool-journal", "..rinktool-journal.Ab12Cd"})
      std::ofstream(league / name) << name;
    std::ofstream(backup / "key.db") << "old key";
    std::ofstream(backup / "notes.txt") << "kept";
    std::ofstream(backup / "deeper" / "list.txt") << "deep";
    std::ofstream(elsewhere / "real.txt") << "notes";
    fs::create_symlink("../league/key.db", elsewhere / "toKey.txt");
    fs::create_symlink("../league/key.07", elsewhere / "dangling.txt");  // a set that does not exist
    fs::create_symlink("key.db", league / "notes.txt");
    fs::create_hard_link(league / "season.db", elsewhere / "copy.txt");
    fs::create_hard_link(league / "key.03", elsewhere / "set.txt");
    fs::create_symlink("hop.txt", elsewhere / "chain.txt");
    fs::create_symlink("../league/att.db", elsewhere / "hop.txt");
    fs::create_symlink("real.txt", elsewhere / "toReal.txt");
    fs::create_symlink("new.txt", elsewhere / "toNew.txt");
    fs::create_symlink("../league", elsewhere / "linkdir");
    fs::create_symlink("../league/.rinktool-save", elsewhere / "toManifest.txt");
    fs::create_symlink("../league/.rinktool-backup/2024-01-01_00-00-00", elsewhere / "kept");
    fs::create_symlink("../league/.rinktool-backup/2024-01-01_00-00-00/notes.txt", elsewhere / "toKept.txt");
    fs::create_hard_link(backup / "notes.txt", elsewhere / "keptCopy.txt");
    fs::create_hard_link(backup / "deeper" / "list.txt", elsewhere / "deepCopy.txt");
    fs::create_hard_link(league / ".rinktool-journal", elsewhere / "journalCopy.txt");
  }
  fixture::TempDir root_;
};

TEST_F(OutputGuard, RefusesEveryWayOntoTheLeagueAndNothingElse) {
  enum Outcome { WRITTEN, GAMEFILE, OWNFILE };
  const struct {
    const char* target;
    Outcome outcome;
  } cases[] = {
      {"league/key.db", GAMEFILE},
      {"league/KEY.DB", GAMEFILE},                // the name in another case
      {"league/sub/../att.db", GAMEFILE},
      {"league/./Teams.Db", GAMEFILE},
      {"elsewhere/toKey.txt", GAMEFILE},          // a link to a game file
      {"elsewhere/dangling.txt", GAMEFILE},       // a link that would create save set 07
      {"league/notes.txt", GAMEFILE},             // a relative link in the game folder
      {"elsewhere/chain.txt", GAMEFILE},          // two links deep
      {"elsewhere/copy.txt", GAMEFILE},           // a hard link of season.db
      {"elsewhere/set.txt", GAMEFILE},            // a hard link of a save-set file
      {"elsewhere/linkdir/SCHEDULE.DB", GAMEFILE},
      {"elsewhere/KEY.DB", GAMEFILE},             // a game file's name in any folder
      {"elsewhere/carteams.12", GAMEFILE},
      {"elsewhere/teams.old", GAMEFILE},
      {"elsewhere/missing/att.db", GAMEFILE},
      {"key.db", GAMEFILE},                       // a bare name, relative to the current folder
      {"league/.rinktool-save", OWNFILE},
      {"league/.RinkTool-Lock", OWNFILE},
      {"league/.rinktool-journal", OWNFILE},
      {"league/..rinktool-journal.Ab12Cd", OWNFILE},  // a temporary of the journal
      {"league/..rinktool-save.zz99zz", OWNFILE},     // one of the manifest, not there yet
      {"elsewhere/.rinktool-save", OWNFILE},      // the names in any folder
      {"elsewhere/toManifest.txt", OWNFILE},
      {"league/.rinktool-backup/2024-01-01_00-00-00/notes.txt", OWNFILE},
      {"league/.rinktool-backup/2024-01-01_00-00-00/deeper/list.txt", OWNFILE},
      {"league/.rinktool-backup/new.txt", OWNFILE},   // a new file in there
      {"league/.rinktool-backup", OWNFILE},
      {"elsewhere/../league/.rinktool-backup/2024-01-01_00-00-00/notes.txt", OWNFILE},
      {"league/sub/../.RINKTOOL-BACKUP/2024-01-01_00-00-00/notes.txt", OWNFILE},
      {"elsewhere/kept/notes.txt", OWNFILE},      // through a link to a backup folder
      {"elsewhere/kept/fresh.txt", OWNFILE},
      {"elsewhere/linkdir/.rinktool-backup/x.txt", OWNFILE},
      {"elsewhere/toKept.txt", OWNFILE},          // a link to a kept file
      {"elsewhere/keptCopy.txt", OWNFILE},        // hard links of kept files, at any depth
      {"elsewhere/deepCopy.txt", OWNFILE},
      {"elsewhere/journalCopy.txt", OWNFILE},     // a hard link of the journal
      {"elsewhere/.rinktool-backup/list.txt", OWNFILE},  // another league's backup folder
      {"league/.rinktool-backup/2024-01-01_00-00-00/key.db", GAMEFILE},
      {"elsewhere/real.txt", WRITTEN},
      {"elsewhere/toReal.txt", WRITTEN},
      {"elsewhere/toNew.txt", WRITTEN},           // a link to a new, harmless file
      {"league/list.txt", WRITTEN},               // a new file in the game folder
      {"league/sub/list.txt", WRITTEN},
      {"elsewhere/linkdir/list.txt", WRITTEN},
      {"elsewhere/key.txt", WRITTEN},
      {"elsewhere/keys.db", WRITTEN},
      {"elsewhere/key.123", WRITTEN},
      {"elsewhere/key.7", WRITTEN},
      {"elsewhere/att.old", WRITTEN},
      {"elsewhere/rinktool-save", WRITTEN},
      {"elsewhere/.rinktool-saved", WRITTEN},
      {"elsewhere/.rinktool-backup.txt", WRITTEN},
      {"elsewhere", WRITTEN},                     // a folder: the open refuses it
  };
  fixture::InDir in(root_.path());
  for (const auto& c : cases) {
    const std::string target = c.target;
    const std::string expected = c.outcome == WRITTEN ? ""
                                 : c.outcome == GAMEFILE ? "'" + target + "' is a game file"
                                                         : "'" + target + "' is one of the editor's own files";
    EXPECT_EQ(OUTPUTREFUSAL(target, "league"), expected) << target;
  }
}

TEST_F(OutputGuard, WhatWasOpenedIsCheckedByWhatItIs) {
  fixture::InDir in(root_.path());
  // Harmless names whose opening reached the league: links swapped in between check and open.
  const struct {
    const char* opened;   // the file open as the output
    const char* folder;   // the folder a temporary was made in, if any
    const char* target;   // the file the temporary is to replace
    const char* refusal;  // empty: none
  } cases[] = {
      {"league/key.db", nullptr, "", "is a game file"},
      {"league/.rinktool-save", nullptr, "", "is one of the editor's own files"},
      {"elsewhere/real.txt", BACKUP, "elsewhere/list.txt", "is one of the editor's own files"},
      {"elsewhere/real.txt", "league/.rinktool-backup/2024-01-01_00-00-00/deeper", "x/list.txt",
       "is one of the editor's own files"},
      {"elsewhere/real.txt", "league", "x/season.db", "is a game file"},
      {"elsewhere/real.txt", "league", "x/.rinktool-journal", "is one of the editor's own files"},
      {"elsewhere/real.txt", "elsewhere", "x/keptCopy.txt", "is one of the editor's own files"},
      {"elsewhere/real.txt", "elsewhere", "x/real.txt", ""},
      {"elsewhere/real.txt", "league", "x/list.txt", ""},
      {"elsewhere/real.txt", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opened) + " in " + (c.folder ? c.folder : "-") + " for " + c.target);
    OUTPUTFILE out;
    out.fd = open(c.opened, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(out.fd, 0);
    if (c.folder) {
      out.folder = open(c.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(out.folder, 0);
      out.temporary = "x/.list.txt.out-abcdef";
    }
    out.target = c.target;
    const std::string refusal = OUTPUTREFUSAL("elsewhere/harmless.txt", "league", &out);
    if (*c.refusal)
      EXPECT_EQ(refusal, "'elsewhere/harmless.txt' " + std::string(c.refusal));
    else
      EXPECT_EQ(refusal, "");
    close(out.fd);
    if (out.folder >= 0) close(static_cast<int>(out.folder));
  }
}

// --- writing an output file ---------------------------------------------------------

class OutputFile : public ::testing::Test {
 protected:
  fs::path at(const char* name) const { return dir_.path() / name; }
  // The names in the folder: no temporary may be left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(dir_.path())) all.push_back(e.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
  static std::string write(const fs::path& name, const std::string& text, bool anyKind = false) {
    OUTPUTFILE out;
    if (!OPENOUTPUT(name.string(), anyKind, &out)) return std::string("open: ") + std::strerror(errno);
    if (!WRITEOUTPUT(out, text)) {
      ABANDONOUTPUT(&out);
      return "write";
    }
    return FINISHOUTPUT(&out) ? "" : "finish";
  }
  fixture::TempDir dir_;
};

TEST_F(OutputFile, AnExistingFileIsReplacedAndItsOtherNamesKeepTheirBytes) {
  std::ofstream(at("list.txt")) << "old list";
  fs::create_hard_link(at("list.txt"), at("other.db"));
  ASSERT_EQ(chmod(at("list.txt").c_str(), 0640), 0);
  ASSERT_EQ(write(at("list.txt"), "the new list\n"), "");
  EXPECT_EQ(fixture::readText(at("list.txt")), "the new list\n");
  EXPECT_EQ(fixture::readText(at("other.db")), "old list");
  struct stat st {};
  ASSERT_EQ(stat(at("list.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(names(), (std::vector<std::string>{"list.txt", "other.db"}));
}

TEST_F(OutputFile, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directories(at("sub"));
  std::ofstream(at("sub/real.txt")) << "old";
  ASSERT_EQ(chmod(at("sub/real.txt").c_str(), 0604), 0);
  fs::create_symlink("sub/real.txt", at("link.txt"));
  fs::create_symlink("link.txt", at("chain.txt"));
  fs::create_symlink("sub/new.txt", at("dangling.txt"));
  ASSERT_EQ(write(at("chain.txt"), "through two links"), "");
  EXPECT_TRUE(fs::is_symlink(at("chain.txt")));
  EXPECT_TRUE(fs::is_symlink(at("link.txt")));
  EXPECT_EQ(fixture::readText(at("sub/real.txt")), "through two links");
  struct stat st {};
  ASSERT_EQ(stat(at("sub/real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  // A link to a missing file makes that file.
  ASSERT_EQ(write(at("dangling.txt"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(at("dangling.txt")));
  EXPECT_EQ(fixture::readText(at("sub/new.txt")), "new");
  EXPECT_EQ(names(), (std::vector<std::string>{"chain.txt", "dangling.txt", "link.txt", "sub"}));
  fs::remove(at("sub/new.txt"));
  fs::create_symlink("loop.txt", at("loop.txt"));
  EXPECT_EQ(write(at("loop.txt"), "x"), std::string("open: ") + std::strerror(ELOOP));
}

TEST_F(OutputFile, ALinkOfAnotherUserIsNotFollowed) {
  // In a folder others may write, a link planted by one of them must not send the list
  // over a file of the user's: only the user's, root's and the folder owner's are followed.
  if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  struct Case {
    uid_t owner;
    bool followed;
  } cases[] = {{0, true}, {65534, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    std::ofstream(at("mine.txt"), std::ios::trunc) << "precious";
    fs::remove(at("list.txt"));
    fs::create_symlink("mine.txt", at("list.txt"));
    ASSERT_EQ(lchown(at("list.txt").c_str(), c.owner, c.owner), 0);
    if (c.followed) {
      EXPECT_EQ(write(at("list.txt"), "the list"), "");
      EXPECT_EQ(fixture::readText(at("mine.txt")), "the list");
    } else {
      EXPECT_EQ(write(at("list.txt"), "the list"), std::string("open: ") + std::strerror(EPERM));
      EXPECT_EQ(fixture::readText(at("mine.txt")), "precious");
    }
    EXPECT_TRUE(fs::is_symlink(at("list.txt")));
  }
}

TEST_F(OutputFile, ANewFileGetsTheModeTheUmaskLeaves) {
  const mode_t old = umask(027);
  const std::string result = write(at("new.txt"), "fresh");
  umask(old);
  ASSERT_EQ(result, "");
  struct stat st {};
  ASSERT_EQ(stat(at("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names(), std::vector<std::string>{"new.txt"});
}

TEST_F(OutputFile, AFailureLeavesTheOldFileWholeAndNoTemporary) {
  std::ofstream(at("list.txt")) << "old list";
  // Abandoned after some bytes (a write error, a refusal).
  OUTPUTFILE out;
  ASSERT_TRUE(OPENOUTPUT(at("list.txt").string(), false, &out));
  EXPECT_FALSE(out.temporary.empty());
  EXPECT_EQ(out.temporary.rfind(at(".list.txt.out-").string(), 0), 0u) << out.temporary;
  ASSERT_TRUE(WRITEOUTPUT(out, "half"));
  ABANDONOUTPUT(&out);
  EXPECT_EQ(fixture::readText(at("list.txt")), "old list");
  EXPECT_EQ(names(), std::vector<std::string>{"list.txt"});

  // The rename fails: the name became a folder that is not empty.
  ASSERT_TRUE(OPENOUTPUT(at("gone.txt").string(), false, &out));
  fs::create_directories(at("gone.txt/inside"));
  ASSERT_TRUE(WRITEOUTPUT(out, "lost"));
  EXPECT_FALSE(FINISHOUTPUT(&out));
  EXPECT_TRUE(fs::is_directory(at("gone.txt/inside")));
  EXPECT_EQ(names(), (std::vector<std::string>{"gone.txt", "list.txt"}));

  // Nothing is made where the folder is missing, or the name is a folder or a pipe.
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  EXPECT_EQ(write(at("no/such.txt"), "x"), std::string("open: ") + std::strerror(ENOENT));
  EXPECT_EQ(write(at("gone.txt"), "x"), std::string("open: ") + std::strerror(EISDIR));
  EXPECT_EQ(write(at("pipe"), "x"), std::string("open: ") + std::strerror(EINVAL));
  EXPECT_EQ(names(), (std::vector<std::string>{"gone.txt", "list.txt", "pipe"}));
}

TEST_F(OutputFile, ADeviceIsWrittenAsItIs) {
  OUTPUTFILE out;
  ASSERT_TRUE(OPENOUTPUT("/dev/null", false, &out));
  EXPECT_TRUE(out.temporary.empty());
  EXPECT_TRUE(WRITEOUTPUT(out, "nowhere"));
  EXPECT_TRUE(FINISHOUTPUT(&out));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  fs::create_symlink("/dev/null", at("null"));
  EXPECT_EQ(write(at("null"), "still nowhere"), "");
  EXPECT_TRUE(fs::is_symlink(at("null")));
  // An open descriptor by its name (as /dev/stdout is): a pipe only where any kind is taken.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string byName = "/dev/fd/" + std::to_string(ends[1]);
  EXPECT_EQ(write(byName, "refused"), std::string("open: ") + std::strerror(EINVAL));
  EXPECT_EQ(write(byName, "through the pipe", true), "");
  close(ends[1]);
  char got[64] = {};
  EXPECT_EQ(read(ends[0], got, sizeof got - 1), 16);
  EXPECT_STREQ(got, "through the pipe");
  close(ends[0]);
}

volatile sig_atomic_t pipeSignals = 0;
void countPipeSignal(int) { pipeSignals = pipeSignals + 1; }

// List output and saving write through one loop: a pipe whose reader quit fails the write
// (EPIPE) without the signal that would end the program, whose handling is then as it was.
TEST_F(OutputFile, APipeWhoseReaderQuitFailsTheWriteAndTheSignalIsGivenBack) {
  struct sigaction counting {}, before {}, after {};
  counting.sa_handler = countPipeSignal;
  ASSERT_EQ(sigaction(SIGPIPE, &counting, &before), 0);
  pipeSignals = 0;
  for (const bool listOutput : {true, false}) {
    SCOPED_TRACE(listOutput ? "WRITEOUTPUT" : "WRITEALL");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const std::string text = "the list";
    errno = 0;
    if (listOutput) {
      OUTPUTFILE out;
      ASSERT_TRUE(OPENOUTPUT("/dev/fd/" + std::to_string(ends[1]), true, &out));
      EXPECT_FALSE(WRITEOUTPUT(out, text));
      EXPECT_EQ(errno, EPIPE);
      ABANDONOUTPUT(&out);
    } else {
      EXPECT_FALSE(WRITEALL(ends[1], reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      EXPECT_EQ(errno, EPIPE);
    }
    close(ends[1]);
  }
  EXPECT_EQ(pipeSignals, 0);
  ASSERT_EQ(sigaction(SIGPIPE, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, &countPipeSignal);
}

TEST_F(OutputFile, AFileThatMayNotBeWrittenIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  std::ofstream(at("locked.txt")) << "keep";
  ASSERT_EQ(chmod(at("locked.txt").c_str(), 0444), 0);
  EXPECT_EQ(write(at("locked.txt"), "x"), std::string("open: ") + std::strerror(EACCES));
  EXPECT_EQ(fixture::readText(at("locked.txt")), "keep");
  EXPECT_EQ(names(), std::vector<std::string>{"locked.txt"});
}

}  // namespace
