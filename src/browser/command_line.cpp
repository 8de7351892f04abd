/*
 * Turns the program's arguments into a COMMANDLINE. PARSECOMMANDLINE describes the program and its
 * option to PARSEOPTIONS, whose callbacks fill a local COMMANDLINE; the status that comes back
 * decides whether the editor runs with it or ends at once. NOLEAGUEHINT stands apart and builds
 * the message for a folder without a league.
 */
#include "browser/command_line.h"

#include <vector>

#include "console/options.h"
#include "console/visible_text.h"

namespace {

const char ABOUT[] =
    "Views and edits the league in DIR (default: the current folder): the game's key.db,\n"
    "att.db, season.db, schedule.db, teams.db and carteams.db, and season.old and teams.old\n"
    "when present. Nothing is written until you save (X) or take a snapshot (N). A\n"
    "folder dropped onto the program is opened as DIR.\n";

const char KEYS[] =
    "Keys of the list screen (F1 or ? shows them on every screen):\n"
    "  arrows, PgUp, PgDn, Home, End   move;  Enter, E  edit the value under the cursor\n"
    "  P  players, goalies, teams      O  next page        < >  sort column   /  order\n"
    "  +  -  next, previous team       *  all teams        U  play-offs       I  changes\n"
    "  F  find a name    F3  find again    z  undo    Z  redo    1-7  bulk rating steps\n"
    "  t  mark for a trade    T  trade    L  lines    C  check lines    S  schedule\n"
    "  M  25 rows or taller   W  write the list to a file   X  save   Q, Esc  quit\n"
    "  N  take a snapshot for I (season.old, teams.old)\n";

}  // namespace

COMMANDLINE PARSECOMMANDLINE(const std::vector<std::string>& args) {
  COMMANDLINE line;
  bool folderGiven = false;
  // The callbacks here and in the option rows hold references to the locals line and folderGiven,
  // so they must not be kept or called after this function returns.
  const PROGRAMTEXT program{
      "rinktool",
      "rinktool [--no-lock] [DIR]",
      ABOUT,
      KEYS,
      {{0, "a normal end"},
       {1, "no league in the folder, or the league cannot be read or its interrupted save\n"
           "      completed, or the terminal cannot be used"},
       {2, "a bad command line"},
       {20, "teams.db could not be opened a second time at start"}},
      [&](const std::string& folder) -> std::string {
        // Tested before the empty name, so a second argument is refused as a second folder
        // whatever it holds. An empty string returned means the folder is accepted.
        if (folderGiven) return "only one folder, not also '" + folder + "'";
        // An empty FOLDER stands for the current folder, so an empty argument, as from an unset
        // script variable, would otherwise open that one unnoticed.
        if (folder.empty()) return "no folder named ''";
        line.FOLDER = folder;
        folderGiven = true;
        return "";
      }};
  const std::vector<OPTIONROW> rows = {
      {"--no-lock", 0, nullptr,
       "open a folder that cannot be locked (no permission to make its\n"
       ".rinktool-lock, a file system without locks) for writing, not read-only;\n"
       "nothing then stops a second copy from saving over this one's saves",
       [&](const std::string&) { return line.NOLOCK = true, std::string(); }},
  };
  const int status = PARSEOPTIONS(program, rows, args);
  // A negative status means go on. Otherwise a fresh COMMANDLINE goes back, so nothing taken
  // before the end remains in it: with two folders given, FOLDER is empty and EXITSTATUS is 2.
  if (status >= 0) {
    COMMANDLINE ended;
    ended.EXITSTATUS = status;
    return ended;
  }
  return line;
}

std::string NOLEAGUEHINT(const std::string& folder) {
  return "no league in " + (folder.empty() ? std::string("the current folder") : "'" + console::visibleText(folder) + "'") +
         "\n"
         "A league folder holds the game's database files: key.db, att.db, season.db,\n"
         "schedule.db, teams.db and carteams.db. To open one, start rinktool in that folder,\n"
         "name the folder (rinktool FOLDER), or drop the folder onto the program.";
}
