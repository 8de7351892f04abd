// rinktool: the viewer and editor of a hockey simulation's database files.
#include "browser/event.h"
#include "console/terminal/terminal.h"
#include "db/standard_streams.h"
#include "db/startup.h"
#include "stats/lists.h"

int main() {
  KEEPSTANDARDSTREAMS();
  console::TerminalSession terminal;  // restores the terminal on every way out
  return MAIN(PREPARELISTS, EVENT);
}
