#pragma once
// The operating system's file calls that saving needs beyond opening, reading and writing:
// locking the league, following links, temporary files, owners, flushing a folder, links.
// Kept in this one file so that another platform replaces only it.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The folder part of a path ("." for a bare name).
std::string FOLDEROF(const std::string& path);
std::string BASENAMEOF(const std::string& path);

// An advisory lock on the folder, held by this process until UNLOCKFOLDER or its end (a
// killed process leaves no lock behind). It lives on the folder itself, so replacing the
// files inside never loses it, and no lock file is left to clean up.
enum class FOLDERLOCK { HELD, BUSY, UNSUPPORTED };
FOLDERLOCK LOCKFOLDER(const std::string& folder);
void UNLOCKFOLDER();

// A symbolic link is followed only when it belongs to the saving user, to root, or to the
// owner of the game folder: anyone else could point a save of ours at any file.
bool TRUSTEDOWNER(uid_t owner);

// The file a name stands for, its links followed; empty for a loop of links or for a link
// that TRUSTEDOWNER refuses.
std::string RESOLVELINKS(const std::string& name);

// A new temporary file in the folder of target, named "." + its name + "." + six
// characters; the descriptor, or -1. ISTEMPORARYOF tells whether a name is one of them.
int CREATETEMPORARY(const std::string& target, std::string* temporary);
bool ISTEMPORARYOF(const std::string& name, const std::string& targetBase);

// Gives the new file the old one's mode, its group, and its owner where the saving user may
// set it. An old file of none (st null) gets the mode a new file would have.
bool KEEPATTRIBUTES(int fd, const struct stat* old);

bool WRITEALL(int fd, const uint8_t* bytes, size_t length);
bool FLUSHFILE(int fd);
// Makes renames and removals in the folder durable. Some file systems refuse to flush a
// folder; that is not reported as a failure.
void SYNCFOLDER(const std::string& folder);
// Moves from over to, atomically.
bool REPLACEFILE(const std::string& from, const std::string& to);
// A second name for the file at from (a copy where the file system has no hard links).
bool LINKORCOPY(const std::string& from, const std::string& to);
