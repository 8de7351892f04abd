#pragma once
// The help window: the keys of the current screen in a frame over it; any key closes it
// and the screen comes back exactly as it was.
#include <string>
#include <vector>

struct HELPKEY {
  const char* KEYS;    // "PgUp, PgDn"
  const char* ACTION;  // "page up, page down"
};

// Whether the key read (an extended key as 0 then scanCode) asks for help: F1 always,
// "?" where withQuestionMark (not where "?" is text the user types).
bool ISHELPKEY(int key, int scanCode, bool withQuestionMark);

// Shows title, the notes (one line each) and the keys (in two columns when one does not
// fit the screen), waits for one key and puts the screen back.
void SHOWHELP(const std::string& title, const std::vector<std::string>& notes,
              const std::vector<HELPKEY>& keys);

// The help of a text or number prompt, and of a yes/no question.
void PROMPTHELP();
void QUESTIONHELP();
