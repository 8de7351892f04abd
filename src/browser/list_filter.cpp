#include "browser/list_filter.h"

#include <cstring>

#include "browser/list_view.h"
#include "console/console.h"
#include "console/input.h"
#include "console/screen.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

// The prompt's text starts at column 9 ("Filter: "); the cursor stays on the row.
constexpr int16_t FILTERMAXIMUM = 70;
constexpr size_t ROWWIDTH = console::COLUMNS;

// Kinds already told that they lack a column of the filter now set.
bool TOLD[3] = {false, false, false};

int16_t shownKind() { return SORTCNT >= 0 && SORTCNT <= 2 ? SORTCNT : 0; }

void forgetTold() {
  for (bool& told : TOLD) told = false;
}

}  // namespace

bool FILTERPROMPT() {
  char text[FILTERMAXIMUM + 1] = "";
  const std::string& now = LISTFILTERTEXT();
  std::strncpy(text, now.c_str(), FILTERMAXIMUM);
  bool escaped = false;
  GETSTRING("Filter", text, FILTERMAXIMUM, &escaped);
  if (escaped) {
    SHOWFULLLIST();
    return false;
  }
  std::string error;
  if (!SETLISTFILTER(text, &error)) {
    SHOWFULLLIST();
    MESSAGE(("Filter: " + error).c_str());
    return true;
  }
  forgetTold();
  MAKEPLAYERLIST(0);
  SHOWFULLLIST();
  return SHOWFILTERERRORONCE();
}

std::string FILTERMARK() {
  if (!LISTFILTERON()) return "";
  return LISTFILTERERROR(shownKind()).empty() ? "Filter on " : "Filter off here ";
}

std::string SORTANDFILTERROW(const char* sortColumn, bool descending, const char* cursorColumn) {
  const std::string sorted = std::string("Sorted by ") + sortColumn;
  const std::string full = sorted + (descending ? " (descending order)" : " (ascending order)") + " (" +
                           cursorColumn + ")";
  const std::string filter = "Filter: " + LISTFILTERTEXT();
  // The whole sort text when the filter fits beside it; else the short one, and the filter
  // in what is left (at least its first characters and the mark).
  std::string left = full;
  if (left.size() + 2 + filter.size() > ROWWIDTH) left = sorted + (descending ? " (descending)" : " (ascending)");
  std::string row = left + "  " + filter;
  if (row.size() > ROWWIDTH) {
    const size_t room = ROWWIDTH > left.size() + 2 + 3 ? ROWWIDTH - left.size() - 2 - 3 : 0;
    row = left + "  " + filter.substr(0, room) + "...";
    if (row.size() > ROWWIDTH) row = row.substr(0, ROWWIDTH - 3) + "...";
  }
  return row;
}

bool SHOWFILTERERRORONCE() {
  const int16_t kind = shownKind();
  if (!LISTFILTERON() || TOLD[kind]) return false;
  const std::string why = LISTFILTERERROR(kind);
  if (why.empty()) return false;
  TOLD[kind] = true;
  MESSAGE(("Filter not applied here: " + why).c_str());
  return true;
}

void RESETFILTERNOTICES() { forgetTold(); }
