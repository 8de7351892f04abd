#pragma once
// F1 and ? on the list screen: its keys, with what the shown list is now.
void LISTHELP();
