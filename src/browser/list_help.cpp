/*
 * Describes the list now on screen in a few lines of notes, read from the shared list state, and
 * hands them with the caller's keys to the help window. The notes are built anew at each call, so
 * a reopened window tells the current state.
 */
#include "browser/list_help.h"

#include <string>
#include <vector>

#include "browser/bulk_adjust.h"
#include "console/help.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

const char* const KINDNAMES[3] = {"players", "goalies", "teams"};

// What the shown list is: kind, page, season part, Changes, filter.
std::vector<std::string> nowShown() {
  const int16_t kind = SORTCNT >= 0 && SORTCNT <= 2 ? SORTCNT : 0;
  const LISTKIND& k = SORTTABLE[kind];
  // A page without a title gives an empty name; trailing blanks are stripped below so that one
  // space stands before "page".
  std::string page = COLUMNCNT >= 0 && COLUMNCNT <= 2 && k.PAGETITLES[COLUMNCNT]
                         ? k.PAGETITLES[COLUMNCNT]
                         : "";
  while (!page.empty() && page.back() == ' ') page.pop_back();
  std::string shown = "Shown: " + std::to_string(PLAYERLISTLINES) + " " + KINDNAMES[kind] +
                      ", " + page + " page, " +
                      (FLAG & FLAGPLAYOFFS ? "play-offs" : "regular season");
  if (kind != KINDTEAMS) shown += FLAG & FLAGALL ? ", all teams" : ", one team";
  std::vector<std::string> notes = {shown};
  if (FLAG & FLAGCHANGES) notes.emplace_back("Values are changes since season.old and teams.old.");
  if (LISTFILTERON()) {
    // An empty reason means that the filter applies to this kind.
    const std::string why = LISTFILTERERROR(kind);
    std::string filter = (why.empty() ? "Filter: " : "Filter (off here, " + why + "): ") + LISTFILTERTEXT();
    // 73 characters and three dots make 76, the longest filter line kept: a line of 80 loses its
    // last 7.
    if (filter.size() > 76) filter = filter.substr(0, 73) + "...";
    notes.push_back(filter);
    notes.emplace_back("An edited entry that fails it stays until the list is built again.");
  }
  if (kind != KINDTEAMS && COLUMNCNT == RATINGSPAGE)
    notes.emplace_back("On this Ratings page 1 to 7 step ratings within the range.");
  return notes;
}

}  // namespace

bool LISTHELP(const std::vector<HELPKEY>& keys) {
  return SHOWHELP("Keys of the list screen", nowShown(), keys, true);
}
