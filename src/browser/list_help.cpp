#include "browser/list_help.h"

#include <string>
#include <vector>

#include "console/help.h"
#include "stats/columns.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

constexpr int16_t RATINGSPAGE = 1;

const char* const KINDNAMES[3] = {"players", "goalies", "teams"};

// What the shown list is: kind, page, season part, Changes, filter.
std::vector<std::string> nowShown() {
  const int16_t kind = SORTCNT >= 0 && SORTCNT <= 2 ? SORTCNT : 0;
  const LISTKIND& k = SORTTABLE[kind];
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
  if (kind != KINDTEAMS && COLUMNCNT == RATINGSPAGE)
    notes.emplace_back("On this Ratings page 1 to 7 step ratings within the range.");
  return notes;
}

}  // namespace

void LISTHELP() {
  const bool players = SORTCNT != KINDTEAMS;
  const bool ratings = players && COLUMNCNT == RATINGSPAGE;
  std::vector<HELPKEY> keys = {
      {"Up, Down", "cursor up, down"},
      {"PgUp, PgDn", "page up, down"},
      {"Home, End", "first, last entry"},
      {"Left, Right", "column to edit"},
      {"Enter, E", "edit the value"},
      {"F, f", "find a name"},
      {"F3", "find the next match"},
      {"z, Z", "undo, redo a change"},
      {"P", "players, goalies, teams"},
      {"O", "next page"},
      {"<, >", "sort column"},
      {"/", "ascending, descending"},
      {"+, -", "next, previous team"},
      {"U", "play-offs or season"},
      {"I", "changes since .old"},
      {"C", "check every team's lines"},
      {"L", "line editor"},
      {"S", "schedule"},
      {"M", "25 or 50 rows"},
      {"W", "write the list to a file"},
      {"X", "save"},
      {"Q, Esc", "quit"},
      {"F1, ?", "this help"},
  };
  if (players) {
    keys.insert(keys.begin() + 13, {"*", FLAG & FLAGALL ? "one team's players" : "all teams' players"});
    keys.insert(keys.end() - 4, {{"t", "mark for a trade"}, {"T", "trade marked for this one"}});
  }
  if (ratings) {
    keys.insert(keys.end() - 4, {{"1, 2", "all listed: ratings -, +"},
                                 {"3, 4", "this player: ratings -, +"},
                                 {"5, 6", "this column: all -, +"},
                                 {"7", "range for 1 to 6"}});
  }
  SHOWHELP("Keys of the list screen", nowShown(), keys);
}
