// rinktool: the viewer and editor of a hockey simulation's database files.
#include <string>

#include "browser/command_line.h"
#include "browser/event.h"
#include "console/options.h"
#include "console/standard_text.h"
#include "console/terminal/terminal.h"
#include "console/visible_text.h"
#include "db/game_folder.h"
#include "db/league_lock.h"
#include "db/program_arguments.h"
#include "db/standard_streams.h"
#include "db/startup.h"
#include "stats/lists.h"

namespace {

// A start that ends before the editor: its message, and the window kept for reading it.
int failedStart(const std::string& message) {
  ERRORLINE(message);
  HOLDOWNWINDOW();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  const COMMANDLINE line = PARSECOMMANDLINE(PROGRAMARGUMENTS(argc, argv));
  if (line.EXITSTATUS >= 0) return line.EXITSTATUS;
  NOLOCK = line.NOLOCK ? 1 : 0;
  std::string error;
  if (!line.FOLDER.empty() && !ENTERGAMEFOLDER(line.FOLDER, &error)) return failedStart(console::visibleText(error));
  // Before the terminal is taken: a folder with no league gets its explanation at once.
  if (!LEAGUEHERE()) return failedStart(NOLEAGUEHINT(line.FOLDER));
  int status;
  {
    console::TerminalSession terminal;  // restores the terminal on every way out
    status = MAIN(PREPARELISTS, EVENT);
  }
  if (status != 0) HOLDOWNWINDOW();
  return status;
}
