#pragma once
// F1 and ? on the list screen: the keys given (made from the list's key table), under what
// the shown list is now.
#include <vector>

#include "console/help.h"

// True when a change of the terminal's size closed it (see SHOWHELP).
bool LISTHELP(const std::vector<HELPKEY>& keys);
