#pragma once
// The operating system's side of the game files: the few calls that differ between POSIX
// and Windows, each implemented once per system (file_system_posix.cpp,
// file_system_win32.cpp). Names are bare names in the current folder (or paths the user
// gave), in UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The names of the entries of a folder, the current one by default (without "." and
// ".."); empty when the folder cannot be read.
std::vector<std::string> FOLDERNAMES(const std::string& folder = ".");

enum class PathKind { MISSING, REGULAR, DEVICE, OTHER };  // OTHER: a folder, a pipe, ...
PathKind PATHKIND(const std::string& name);

// List output to a file (W, rinktool-export --output). OPENOUTPUT opens what the bytes go
// to: a device itself, as name reaches it; for a regular file or a missing name (name's
// symbolic links followed to the path they lead to) a new temporary file beside it (same
// folder, "." + its name + ".out-" + six characters), which FINISHOUTPUT renames over it, so
// that other names of an old file (hard links) keep its bytes and a failure leaves it whole.
// The temporary has the old file's permission bits (and group, where that may be set); a
// new file the mode any new file gets. Unless anyKind, anything else (a folder, a named
// pipe, a socket) is refused; with anyKind it is opened and written as it is. false with
// errno set, nothing made. The game file guard checks the open output before it is written.
struct OUTPUTFILE {
  int fd = -1;             // where the bytes go: the device (or pipe), or the temporary
  intptr_t folder = -1;    // POSIX: the folder of target and the temporary, held open
  std::string target;      // the path the output replaces, its links followed
  std::string temporary;   // the temporary's name in that folder; empty when written directly
};
bool OPENOUTPUT(const std::string& name, bool anyKind, OUTPUTFILE* out);
bool WRITEOUTPUT(const OUTPUTFILE& out, const std::string& text);  // all of it, or false
// Flushes the temporary and renames it over the target (a direct output is just closed).
// false with errno set when anything failed; the temporary is then gone, the old file whole.
bool FINISHOUTPUT(OUTPUTFILE* out);
// Closes the output; a temporary is removed and nothing is replaced.
void ABANDONOUTPUT(OUTPUTFILE* out);

enum class ReadOutcome { READ, OPENFAILED, READFAILED, TOOLARGE, NOMEMORY };

// Reads the whole regular file name into bytes. A folder, pipe or device is OPENFAILED
// (and opening never waits for a writer); a file longer than maxLength is TOOLARGE; a
// short read is READFAILED, never a shorter table.
ReadOutcome READWHOLEFILE(const std::string& name, size_t maxLength, std::vector<uint8_t>* bytes);

// The modification time of name (its links followed) in nanoseconds since 1970; false
// when it has none.
bool MODIFICATIONTIME(const std::string& name, int64_t* nanoseconds);

// Whether name is a regular file that can be opened for reading.
bool ISREADABLEFILE(const std::string& name);

// What identifies a file whatever name or link reaches it.
struct FILEID {
  uint64_t volume = 0;
  uint64_t index = 0;
  auto operator<=>(const FILEID&) const = default;
};
bool FILEIDENTITY(const std::string& path, FILEID* id);

// The full path of the current folder, or "." when it cannot be told.
std::string CURRENTFOLDERPATH();

// Six letters or digits for a name nobody else picks, different at every call: each system
// gives a seed of its clock, process and a count, NAMEPARTOF mixes it into the letters.
std::string UNIQUENAMEPART();
std::string NAMEPARTOF(uint64_t seed);

// Makes path the current folder; false with errno set.
bool CHANGEFOLDER(const std::string& path);

// The current folder when it was made, returned to by back() and at the end of its life,
// even if the folder has been renamed meanwhile (where the system allows it).
class HeldFolder {
 public:
  HeldFolder();
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  bool ok() const { return ok_; }
  bool back();

 private:
  bool ok_ = false;
  intptr_t handle_ = -1;
  std::string path_;
};

// While one lives, writing to a pipe whose reader has gone or past the file-size limit
// fails with an error that the writer reports, instead of ending the program.
class QuietWriteFailures {
 public:
  QuietWriteFailures();
  ~QuietWriteFailures();
  QuietWriteFailures(const QuietWriteFailures&) = delete;
  QuietWriteFailures& operator=(const QuietWriteFailures&) = delete;
};

// A new unnamed temporary file, opened for binary reading and writing and removed when it
// is closed (list output gathered before it is written elsewhere); null on failure.
std::FILE* SCRATCHFILE();

// A stream that gathers what is written to it (list output that is written elsewhere
// after): in memory on POSIX systems, in a scratch file on Windows, which has no memory
// streams.
class TextCapture {
 public:
  TextCapture();
  ~TextCapture();
  TextCapture(const TextCapture&) = delete;
  TextCapture& operator=(const TextCapture&) = delete;
  std::FILE* stream() const { return stream_; }  // null when none could be made
  // Ends the capture; the text written, or false when anything failed.
  bool finish(std::string* text);

 private:
  std::FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

// Standard output passes bytes as they are (no line-end translation).
void BINARYSTANDARDOUTPUT();
