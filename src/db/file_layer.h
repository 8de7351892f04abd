#pragma once
// The operating system's file calls that saving needs beyond opening, reading and writing:
// locking the league, following links, temporary files, attributes, flushing, renaming,
// links and folders. Each system has its own file_layer_<system>.cpp; the rest of saving
// uses only these.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The folder part of a path ("." for a bare name).
std::string FOLDEROF(const std::string& path);
std::string BASENAMEOF(const std::string& path);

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

// The file a name stands for, its links followed; empty for a loop of links or for a link
// whose owner is not trusted (on POSIX systems only the saving user's, root's or the game
// folder owner's links are followed: anyone else could point a save of ours at any file;
// a link of the folder owner's, when that is another user, only to an existing regular file
// of that owner's, so that root's save never writes what the owner could not).
// Windows: links are not followed; a save replaces the name itself.
std::string RESOLVELINKS(const std::string& name);

// An open file of this layer: a descriptor on POSIX systems, a handle on Windows.
using FILEHANDLE = intptr_t;
constexpr FILEHANDLE NOFILE = -1;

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

bool WRITEALL(FILEHANDLE file, const uint8_t* bytes, size_t length);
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

// Why the last call of this layer failed, in the system's words.
std::string LASTERROR();
// Whether the last failure was a refusal to make an entry in a folder (no permission,
// a read-only file system).
bool LASTERRORDENIED();

// The whole of a small regular file that is no link and that a trusted user wrote (POSIX:
// as TRUSTED of a folder's entry says; Windows keeps no owner of ours and
// takes any). false when it is missing, something else, larger than maxLength, or
// unreadable.
bool READTRUSTEDFILE(const std::string& name, size_t maxLength, std::string* text);

// The local time of when.
std::tm LOCALTIMEOF(std::time_t when);
