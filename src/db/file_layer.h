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
// replaced. On POSIX systems it lives on the folder itself; Windows cannot lock a folder,
// so there it is a lock on the file .rinktool-lock in it, which is left in place (removing
// it would let a third copy lock a new file while a second still holds the old one).
enum class FOLDERLOCK { HELD, BUSY, UNSUPPORTED };
FOLDERLOCK LOCKFOLDER(const std::string& folder);
void UNLOCKFOLDER();

// The file a name stands for, its links followed; empty for a loop of links or for a link
// whose owner is not trusted (on POSIX systems only the saving user's, root's or the game
// folder owner's links are followed: anyone else could point a save of ours at any file).
// Windows: links are not followed; a save replaces the name itself.
std::string RESOLVELINKS(const std::string& name);

// An open file of this layer: a descriptor on POSIX systems, a handle on Windows.
using FILEHANDLE = intptr_t;
constexpr FILEHANDLE NOFILE = -1;

// What a save needs to know of a file it replaces (its links followed).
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
// A second name for the file at from (a copy where the file system has no hard links).
bool LINKORCOPY(const std::string& from, const std::string& to);
bool REMOVEFILE(const std::string& path);
bool REMOVEFOLDER(const std::string& path);  // an empty one

// What a name is, a link not followed.
enum class ENTRYKIND { MISSING, REGULAR, FOLDER, LINK, OTHER };
ENTRYKIND ENTRYKINDOF(const std::string& path);

// Makes the folder, or finds it there already as a real folder (not a link to one).
bool MAKEFOLDER(const std::string& path);
// A new empty folder named prefix + six characters; its path, or empty.
std::string MAKETEMPORARYFOLDER(const std::string& prefix);

// The whole of a small regular file that is no link and that a trusted user wrote (POSIX:
// the saving user, root or the game folder's owner; Windows keeps no owner of ours and
// takes any). false when it is missing, something else, larger than maxLength, or
// unreadable.
bool READTRUSTEDFILE(const std::string& name, size_t maxLength, std::string* text);

// The local time of when.
std::tm LOCALTIMEOF(std::time_t when);
