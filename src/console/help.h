#pragma once
// The help window: the keys of the current screen in a frame over it; any key closes it
// and the screen comes back exactly as it was.
#include <string>
#include <vector>

struct HELPKEY {
  const char* KEYS;    // "PgUp, PgDn"
  const char* ACTION;  // "page up, page down"
};

// Shows title, the notes (one line each) and the keys (in two columns when one does not
// fit the screen), waits for one key and puts the screen back. With followResize a change
// of the terminal's size closes it too, and the result is true: the caller lays its screen
// out for the new size and shows the help again, laid out for it.
bool SHOWHELP(const std::string& title, const std::vector<std::string>& notes,
              const std::vector<HELPKEY>& keys, bool followResize = false);
