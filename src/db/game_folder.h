#pragma once
// The folder of the game files named on the command line. The program works in it (files
// are opened by bare name), and start-up messages name a file with it, as the user typed it.
#include <string>

// Makes folder the current folder; false with a one-line message in *error when it cannot.
bool ENTERGAMEFOLDER(const std::string& folder, std::string* error);

// name as the user knows it: "L2/key.db" after ENTERGAMEFOLDER("L2"), else name itself.
std::string GAMEFOLDERPATH(const std::string& name);

// The game folder as the user named it, or the current folder's full path.
std::string GAMEFOLDERNAME();

// Where a name the user types for output is meant (W's "Output to"): a relative name from
// the folder the program was started in, as a full path, as the shell and rinktool-export
// take it. ENTERGAMEFOLDER remembers that folder's full path before it leaves it; a name,
// not the folder held open, so that the path a confirmation shows is where the file is (a
// start folder renamed or removed meanwhile makes the write fail, never land elsewhere),
// and the program's own folder stays the league's throughout. Empty when the start folder's
// path could not be told and the program left it.
std::string STARTFOLDERPATH(const std::string& name);

// Back to no folder (tests).
void FORGETGAMEFOLDER();
