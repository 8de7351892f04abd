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

// Back to no folder (tests).
void FORGETGAMEFOLDER();
