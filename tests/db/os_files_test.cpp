// The operating system's side of the game files, checked the same way on every system:
// the POSIX build here, the Windows build under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/files.h"
#include "db/os_files.h"
#include "support/league.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps Windows from turning a line feed into two bytes, which would upset the lengths
// and contents compared below.
void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class FileSystem : public ::testing::Test {
 protected:
  fixture::TempDir dir_;
  // Declared after dir_ because it is built from its path. Members are destroyed in reverse order,
  // so this one goes before the folder does.
  fixture::InDir in_{dir_.path()};
};

TEST_F(FileSystem, ReadsAWholeRegularFileAndRefusesEverythingElse) {
  // The explicit length of 6 is needed because the second byte is NUL, where a plain C string
  // would end.
  write("key.db", std::string("\x01\x00\x02\r\n\x1a", 6));
  write("big.db", std::string(101, 'x'));
  fs::create_directory("folder.db");
  const struct Case {
    const char* name;
    ReadOutcome outcome;
    size_t length;
  } cases[] = {
      {"key.db", ReadOutcome::READ, 6},            // bytes as they are: no line-end or EOF rules
      {"big.db", ReadOutcome::TOOLARGE, 0},        // over the limit of 100 below
      {"folder.db", ReadOutcome::OPENFAILED, 0},
      {"missing.db", ReadOutcome::OPENFAILED, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(READWHOLEFILE(c.name, 100, &bytes), c.outcome) << c.name;
    if (c.outcome == ReadOutcome::READ) {
      EXPECT_EQ(bytes.size(), c.length) << c.name;
    }
  }
  std::vector<uint8_t> bytes;
  ASSERT_EQ(READWHOLEFILE("key.db", 100, &bytes), ReadOutcome::READ);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 2, '\r', '\n', 0x1a}));
  EXPECT_TRUE(ISREADABLEFILE("key.db"));
  EXPECT_FALSE(ISREADABLEFILE("folder.db"));
  EXPECT_FALSE(ISREADABLEFILE("missing.db"));
  // A file that is not there is said to be missing, on every system (the import's message).
  errno = 0;
  EXPECT_EQ(READWHOLEFILE("missing.db", 100, &bytes), ReadOutcome::OPENFAILED);
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FileSystem, NamesAreFoundInAnyCase) {
  write("KEY.DB", "k");
  write("Teams.db", "t");
  EXPECT_EQ(FINDFILE("key.db"), std::optional<std::string>("KEY.DB"));
  // Neither the request nor the file is in one case throughout, so both sides have to be folded
  // before they are compared.
  EXPECT_EQ(FINDFILE("teams.DB"), std::optional<std::string>("Teams.db"));
  EXPECT_EQ(FINDFILE("att.db"), std::nullopt);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(READWHOLEFILE(GAMEFILENAME("key.db"), 100, &bytes), ReadOutcome::READ);
}

TEST_F(FileSystem, IdentitiesTellFilesApart) {
  write("a.db", "a");
  write("b.db", "b");
  FILEID a, again, b, folder;
  ASSERT_TRUE(FILEIDENTITY("a.db", &a));
  // A second path to the same file must give an equal identity, so comparing identities works
  // where comparing path texts would fail.
  ASSERT_TRUE(FILEIDENTITY("./a.db", &again));
  ASSERT_TRUE(FILEIDENTITY("b.db", &b));
  // Folders have an identity too, one that differs from that of a file inside them.
  ASSERT_TRUE(FILEIDENTITY(".", &folder));
  EXPECT_EQ(a, again);
  EXPECT_NE(a, b);
  EXPECT_NE(a, folder);
  EXPECT_FALSE(FILEIDENTITY("missing.db", &a));
}

TEST_F(FileSystem, AHeldFolderIsReturnedTo) {
  fs::create_directory("sub");
  const fs::path start = fs::current_path();
  {
    // The folder is held from here on. back() returns to it on request and can be followed by
    // another change; leaving the scope returns to it once more, which the check after the block
    // relies on.
    HeldFolder held;
    ASSERT_TRUE(held.ok());
    ASSERT_TRUE(CHANGEFOLDER("sub"));
    EXPECT_EQ(fs::current_path(), start / "sub");
    EXPECT_TRUE(held.back());
    EXPECT_EQ(fs::current_path(), start);
    ASSERT_TRUE(CHANGEFOLDER("sub"));
  }
  EXPECT_EQ(fs::current_path(), start);
  EXPECT_FALSE(CHANGEFOLDER("missing"));
}

TEST_F(FileSystem, AScratchFileReadsBackWhatWasWritten) {
  std::FILE* scratch = SCRATCHFILE();
  ASSERT_NE(scratch, nullptr);
  // Twelve bytes with both kinds of line end and a 0x1a, which a stream in text mode could alter
  // or take for the end of the file.
  const std::string text("line\nnext\r\n\x1a", 12);
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), scratch), text.size());
  // C requires repositioning between writing and reading on one stream; it also brings the reading
  // back to the first byte.
  std::rewind(scratch);
  char back[32] = {};
  // The buffer is larger than the text, so extra bytes would show as a count above 12.
  EXPECT_EQ(std::fread(back, 1, sizeof back, scratch), text.size());
  EXPECT_EQ(std::string(back, text.size()), text);
  EXPECT_EQ(std::fclose(scratch), 0);
  EXPECT_TRUE(FOLDERNAMES().empty());  // not made in the current folder
}

}  // namespace
