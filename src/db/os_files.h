#pragma once
// The operating system's services for files and folders: the only door to the system's file
// calls. Everything else in db/ and above calls only these; a call that differs between
// POSIX and Windows is added here and implemented once per system:
//   os_files_<system>.cpp         reading game files, folders, list output, scratch files
//   os_files_saving_<system>.cpp  what saving needs: the lock, links, temporaries,
//                                 attributes, the one write loop, flushing, renames, removal
//   os_files_paths.cpp            the parts that are the same on every system
// Names are bare names in the current folder (or paths the user gave), in UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// ---- Names of paths -------------------------------------------------------------------------

// The folder part of a path ("." for a bare name).
std::string FOLDEROF(const std::string& path);
std::string BASENAMEOF(const std::string& path);

// Six letters or digits for a name nobody else picks, different at every call: each system
// gives a seed of its clock, process and a count, NAMEPARTOF mixes it into the letters.
std::string UNIQUENAMEPART();
std::string NAMEPARTOF(uint64_t seed);

// ---- Reading game files and folders ---------------------------------------------------------

// The names of the entries of a folder, the current one by default (without "." and
// ".."); empty when the folder cannot be read.
std::vector<std::string> FOLDERNAMES(const std::string& folder = ".");

enum class PathKind { MISSING, REGULAR, DEVICE, OTHER };  // OTHER: a folder, a pipe, ...
PathKind PATHKIND(const std::string& name);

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

// Whether name is a full path (POSIX: it begins with "/"; Windows: with a drive or a root),
// not one relative to the current folder.
bool ISFULLPATH(const std::string& name);
// name as a path from folder: name itself when it is a full path, else folder and name
// joined by the system's separator.
std::string PATHFROM(const std::string& folder, const std::string& name);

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

// ---- Writing --------------------------------------------------------------------------------

// An open file of this layer: a descriptor on POSIX systems, a handle on Windows.
using FILEHANDLE = intptr_t;
constexpr FILEHANDLE NOFILE = -1;

// The one write loop: all of bytes, or false. Interrupted and partial writes are continued;
// a pipe whose reader has gone or the file-size limit makes it fail with an error the
// writer reports, instead of ending the program (POSIX: SIGPIPE and SIGXFSZ are ignored
// while it writes, and their handling given back after).
bool WRITEALL(FILEHANDLE file, const uint8_t* bytes, size_t length);

// ---- List output to a file ------------------------------------------------------------------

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
bool WRITEOUTPUT(const OUTPUTFILE& out, const std::string& text);  // all of it (WRITEALL), or false
// Putting an output in place, in two steps so that a writer of several files can flush them
// all before it replaces any (a failure of the last then leaves every old file whole):
// SYNCOUTPUT flushes and closes the temporary, still under its own name (a direct output is
// just closed); PLACEOUTPUT then renames it over the target and makes the rename durable.
// Each is false with errno set when anything failed; the temporary is then gone, the old
// file whole. FINISHOUTPUT is the two in one.
bool SYNCOUTPUT(OUTPUTFILE* out);
bool PLACEOUTPUT(OUTPUTFILE* out);
bool FINISHOUTPUT(OUTPUTFILE* out);
// Closes the output, open or flushed; a temporary is removed and nothing is replaced.
void ABANDONOUTPUT(OUTPUTFILE* out);
// Whether name is the temporary OPENOUTPUT makes for a target named targetBase ("." + the
// name + ".out-" + six letters or digits): one left by a writer that was killed.
bool ISOUTPUTTEMPORARYOF(const std::string& name, const std::string& targetBase);

// ---- Scratch files and captured text --------------------------------------------------------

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

// ---- Saving: the lock -----------------------------------------------------------------------

// An exclusive lock on the league in folder, held by this process until UNLOCKFOLDER or its
// end (a killed process leaves no lock behind), and never lost when the files inside are
// replaced. It is a lock on the first byte of the file .rinktool-lock in the folder, the same
// on every system, so a Linux copy and a Windows copy of the editor on one folder (a shared
// drive, Wine) exclude each other; the file is made when missing and never removed (removing
// it would let a third copy lock a new file while a second still holds the old one). On POSIX
// systems the folder itself is locked as well, so that even a removed lock file lets no
// second Linux copy in. UNSUPPORTED, with the system's reason in *reason: the file cannot be
// made or opened (no permission, a read-only folder), or the file system has no locks.
enum class FOLDERLOCK { HELD, BUSY, UNSUPPORTED };
FOLDERLOCK LOCKFOLDER(const std::string& folder, std::string* reason = nullptr);
void UNLOCKFOLDER();
// Whether this process holds the lock and the lock file's name still stands for the file it
// holds locked (somebody may have removed or replaced it meanwhile).
bool LOCKSTILLHELD();

// ---- Saving: replacing a file ---------------------------------------------------------------

// The file a name stands for, its links followed; empty for a loop of links or for a link
// whose owner is not trusted (on POSIX systems only the saving user's, root's or the game
// folder owner's links are followed: anyone else could point a save of ours at any file;
// a link of the folder owner's, when that is another user, only to an existing regular file
// of that owner's, so that root's save never writes what the owner could not).
// Windows: links are not followed; a save replaces the name itself.
std::string RESOLVELINKS(const std::string& name);

// What a save needs to know of a file it replaces: path is the file a name stands for
// (RESOLVELINKS), so a link there is not followed but counts as no regular file.
struct FILEATTRIBUTES {
  bool EXISTS = false;
  bool REGULAR = false;
  bool WRITABLE = false;  // by this process
  uint32_t MODE = 0;      // POSIX permission bits; unused on Windows
  uint32_t OWNER = 0;     // POSIX user and group ids; Windows keeps no owner of ours
  uint32_t GROUP = 0;
};
FILEATTRIBUTES ATTRIBUTESOF(const std::string& path);

// A new temporary file in the folder of target, named "." + its name + "." + six
// characters, open for writing; NOFILE when none could be made. ISTEMPORARYOF tells
// whether a name is one of them.
FILEHANDLE CREATETEMPORARY(const std::string& target, std::string* temporary);
bool ISTEMPORARYOF(const std::string& name, const std::string& targetBase);

// Gives the new file the old one's mode, its group, and its owner where the saving user may
// set it (POSIX); an old file that does not exist gives the mode a new file would have.
// Windows: a new file takes its folder's permissions, as any file made there does.
bool KEEPATTRIBUTES(FILEHANDLE file, const FILEATTRIBUTES& old);

bool FLUSHFILE(FILEHANDLE file);
bool CLOSEFILE(FILEHANDLE file);
// Makes renames and removals in the folder durable. Some file systems refuse to flush a
// folder; that is not reported as a failure.
void SYNCFOLDER(const std::string& folder);
// Moves from over to, atomically and durably.
bool REPLACEFILE(const std::string& from, const std::string& to);
// A second name for the file at from (a copy where the file system has no hard links). The
// folders of to, a path inside the game folder, are opened as themselves: a folder swapped
// for a link meanwhile makes the call fail, never puts the name where the link leads.
bool LINKORCOPY(const std::string& from, const std::string& to);
// A new file at path (inside the game folder, its folders opened as LINKORCOPY opens them)
// holding text, flushed; false when the name is taken or anything fails (nothing is left).
bool WRITENEWFILE(const std::string& path, const std::string& text);
// Renames the entry from of folder (opened as itself) to the name to, which must be free:
// nothing is ever replaced. false with the name in use, or on any failure.
bool RENAMEINFOLDER(const std::string& folder, const std::string& from, const std::string& to);
bool REMOVEFILE(const std::string& path);
bool REMOVEFOLDER(const std::string& path);  // an empty one

// ---- Saving: the entries of a folder --------------------------------------------------------

// What a name is, a link not followed.
enum class ENTRYKIND { MISSING, REGULAR, FOLDER, LINK, OTHER };
ENTRYKIND ENTRYKINDOF(const std::string& path);

// One entry of a folder as it is, a link not followed. TRUSTED: it belongs to the saving
// user, to root or to the owner of the game folder, or, a folder or regular file, to the
// game folder's group where that group may write it (Windows keeps no owner of ours: always).
struct FOLDERENTRY {
  std::string NAME;
  ENTRYKIND KIND = ENTRYKIND::MISSING;
  bool TRUSTED = false;
};
// The entries of folder (without "." and ".."); none, with *real false, when folder is a
// link, not a folder, or cannot be read.
std::vector<FOLDERENTRY> FOLDERENTRIES(const std::string& folder, bool* real = nullptr);
// The entry path as it is (a link not followed): MISSING when there is none.
FOLDERENTRY ENTRYOF(const std::string& path);

// Removes the folder `name` inside the real folder `parent`, with the regular files in it,
// without ever following a link: the parent and the folder are opened as themselves, and
// every entry is looked at as it is and removed relative to its folder. A folder that is a
// link or not trusted, and an entry inside that is a link, a folder or anything but a
// regular file, is left alone (the folder with it) and its path added to *left. true when
// the folder is gone.
bool REMOVEOWNFOLDER(const std::string& parent, const std::string& name, std::vector<std::string>* left);
// Removes the regular file path if it is one and trusted (never what a link points at).
bool REMOVEOWNFILE(const std::string& path);

// Makes the folder with the permissions and group of the game folder (its set-group-id bit
// too), so that every member of a group that shares the league can add to it; or finds it
// there already as a real, trusted folder (not a link to one).
bool MAKEFOLDER(const std::string& path);
// A new empty folder named prefix + six characters, made as MAKEFOLDER makes one, in the
// folder of prefix opened as itself (never through a link); its path, or empty.
std::string MAKETEMPORARYFOLDER(const std::string& prefix);
// Gives an open file of ours the permission bits a file of the game folder's group would
// need: readable and writable by the group where the folder is group-writable.
void SHAREWITHFOLDERGROUP(FILEHANDLE file);

// The whole of a small regular file that is no link and that a trusted user wrote (POSIX:
// as TRUSTED of a folder's entry says; Windows keeps no owner of ours and
// takes any). false when it is missing, something else, larger than maxLength, or
// unreadable.
bool READTRUSTEDFILE(const std::string& name, size_t maxLength, std::string* text);

// ---- Errors and time ------------------------------------------------------------------------

// Why the last call of the saving part failed, in the system's words.
std::string LASTERROR();
// Whether the last failure was a refusal to make an entry in a folder (no permission,
// a read-only file system).
bool LASTERRORDENIED();

// The local time of when.
std::tm LOCALTIMEOF(std::time_t when);
