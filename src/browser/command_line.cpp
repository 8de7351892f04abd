#include "browser/command_line.h"

#include <cstdio>
#include <string_view>

const char VERSIONTEXT[] = "rinktool 1.0.0\n";

const char USAGETEXT[] = "Usage: rinktool [--no-lock] [DIR]\n       rinktool --help | --version\n";

const char HELPTEXT[] =
    "Usage: rinktool [--no-lock] [DIR]\n"
    "Views and edits the league in DIR (default: the current folder): the game's key.db,\n"
    "att.db, season.db, schedule.db, teams.db and carteams.db, and season.old and teams.old\n"
    "when present. Nothing is written until you save (X) or take a snapshot (N).\n"
    "\n"
    "  --no-lock   open a folder that cannot be locked (no permission to make its\n"
    "              .rinktool-lock, a file system without locks) for writing, not read-only;\n"
    "              nothing then stops a second copy from saving over this one's saves\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Keys of the list screen (F1 or ? shows them on every screen):\n"
    "  arrows, PgUp, PgDn, Home, End   move;  Enter, E  edit the value under the cursor\n"
    "  P  players, goalies, teams      O  next page        < >  sort column   /  order\n"
    "  +  -  next, previous team       *  all teams        U  play-offs       I  changes\n"
    "  F  find a name    F3  find again    z  undo    Z  redo    1-7  bulk rating steps\n"
    "  t  mark for a trade    T  trade    L  lines    C  check lines    S  schedule\n"
    "  M  25 rows or taller   W  write the list to a file   X  save   Q, Esc  quit\n"
    "  N  take a snapshot for I (season.old, teams.old)\n"
    "\n"
    "Exit status: 0 after a normal end, 1 when the league cannot be read, 2 for a bad\n"
    "command line.\n";

namespace {

COMMANDLINE usageError(const char* problem, std::string_view argument) {
  std::fprintf(stderr, "rinktool: %s '%.*s'\n%s", problem, static_cast<int>(argument.size()),
               argument.data(), USAGETEXT);
  COMMANDLINE line;
  line.EXITSTATUS = 2;
  return line;
}

}  // namespace

COMMANDLINE PARSECOMMANDLINE(int argc, const char* const* argv) {
  COMMANDLINE line;
  bool folderGiven = false, optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg == "--help") {
      std::fputs(HELPTEXT, stdout);
      line.EXITSTATUS = 0;
      return line;
    } else if (!optionsEnded && arg == "--version") {
      std::fputs(VERSIONTEXT, stdout);
      line.EXITSTATUS = 0;
      return line;
    } else if (!optionsEnded && arg == "--no-lock") {
      line.NOLOCK = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option", arg);
    } else if (folderGiven) {
      return usageError("only one folder, not also", arg);
    } else if (arg.empty()) {
      return usageError("no folder named", arg);
    } else {
      line.FOLDER = arg;
      folderGiven = true;
    }
  }
  return line;
}
