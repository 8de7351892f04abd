// rinktool: the viewer and editor of a hockey simulation's database files.
#include <cstdio>
#include <string>

#include "browser/command_line.h"
#include "browser/event.h"
#include "console/terminal/terminal.h"
#include "console/visible_text.h"
#include "db/game_folder.h"
#include "db/league_lock.h"
#include "db/standard_streams.h"
#include "db/startup.h"
#include "stats/lists.h"

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  const COMMANDLINE line = PARSECOMMANDLINE(argc, argv);
  if (line.EXITSTATUS >= 0) return line.EXITSTATUS;
  NOLOCK = line.NOLOCK ? 1 : 0;
  std::string error;
  if (!line.FOLDER.empty() && !ENTERGAMEFOLDER(line.FOLDER, &error)) {
    std::fprintf(stderr, "%s\n", console::visibleText(error).c_str());
    return 1;
  }
  console::TerminalSession terminal;  // restores the terminal on every way out
  return MAIN(PREPARELISTS, EVENT);
}
