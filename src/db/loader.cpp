// Reading one game file whole into a table image.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/formatted.h"
#include "console/options.h"
#include "console/visible_text.h"
#include "db/files.h"
#include "db/game_folder.h"
#include "db/loader.h"
#include "db/os_files.h"
#include "db/tables.h"

namespace {

// A message naming a game file with the folder it was looked for in.
std::string formatted(const char* format, const std::string& name) {
  return FORMATTED(format, GAMEFOLDERPATH(name).c_str());
}

}  // namespace

uint8_t* LOADTABLE(const char* name, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  const std::string path = GAMEFILENAME(name);
  std::vector<uint8_t> bytes;
  // A short read would leave zeros where the file has data, and saving would then write
  // them back: it is refused, as is a length the 16-bit length prefix cannot hold.
  switch (READWHOLEFILE(path, MAXFILELENGTH, &bytes)) {
    case ReadOutcome::READ:
      break;
    case ReadOutcome::OPENFAILED:
      *error = formatted("Couldn't open '%s'", path);
      return nullptr;
    case ReadOutcome::READFAILED:
      *error = formatted("Couldn't read '%s'", path);
      return nullptr;
    case ReadOutcome::TOOLARGE:
      *error = formatted("File '%s' is too large", path);
      return nullptr;
    case ReadOutcome::NOMEMORY:
      *error = formatted("No memory for '%s'", path);
      return nullptr;
  }
  uint8_t* table = NEWTABLE(bytes);
  if (!table) {
    *error = formatted("No memory for '%s'", path);
    return nullptr;
  }
  NOTEFILENAME(name, path);
  return table;
}

uint8_t* LOAD(const char* name, int16_t optional) {
  std::string error;
  uint8_t* table = LOADTABLE(name, &error);
  if (!table && !optional) {
    ENDSCREEN();
    ERRORLINE(console::visibleText(error));
    std::exit(1);
  }
  return table;
}
