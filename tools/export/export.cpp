#include "export/export.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "browser/list_output.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/standard_text.h"
#include "console/visible_text.h"
#include "db/journal_restore.h"
#include "db/league_names.h"
#include "db/names.h"
#include "db/os_files.h"
#include "db/output_guard.h"
#include "db/save_commit.h"
#include "db/startup.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "export/column_names.h"
#include "export/options.h"
#include "export/team_code.h"
#include "export/writers.h"
#include "stats/columns.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace rinkexport {

namespace {

int failWith(int status, const std::string& message) {
  if (status == EXITUSAGE) return USAGEERROR(console::visibleText(message));
  ERRORLINE(console::visibleText(message));
  return status;
}

void printColumns(int16_t kind) {
  const LISTKIND& k = SORTTABLE[kind];
  std::printf("%-34s %-6s %s\n", "column", "header", "page");
  for (int16_t c = 0; c < COLUMNROWS(kind); ++c)
    std::printf("%-34s %-6s %d%s\n", k.TEXTS[c], COLUMNHEADER(kind, c), k.REGULARCOLUMNS[c].PAGE + 1,
                c < k.COLUMNCOUNT ? "" : "  (not a sort column)");
}

bool writeAll(FILE* stream, const std::string& bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) return false;
  return std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

}  // namespace

int runExport(const std::vector<std::string>& args) {
  Options o;
  std::string error;
  if (const int status = parseOptions(args, &o); status >= 0) return status;
  if (o.columns) {
    printColumns(o.kind);
    return EXITOK;
  }
  int16_t sortType = SORTTABLE[o.kind].SAVEDSORTTYPE;
  if (!o.sort.empty()) {
    sortType = sortColumnByName(o.kind, o.sort, &error);
    if (sortType < 0) return failWith(EXITUSAGE, error);
  }

  // The filter is checked before any file is read: a mistake in it is a usage error, said
  // as the one line that names the place.
  auto filterError = [](const std::string& message) {
    ERRORLINE(console::visibleText(message));
    return EXITUSAGE;
  };
  if (!SETLISTFILTERUTF8(o.where, &error)) return filterError(error);
  if (const std::string refusal = LISTFILTERERROR(o.kind); !refusal.empty())
    return filterError(console::cp437ToUtf8(refusal));

  // Read the league exactly as the editor's start-up does, in its folder.
  HeldFolder start;  // the folder the tool was started in
  if (!start.ok()) return failWith(EXITFILES, std::string("Couldn't open the current folder: ") + std::strerror(errno));
  if (!o.dir.empty() && !CHANGEFOLDER(o.dir))
    return failWith(EXITFILES, "Couldn't open folder '" + o.dir + "': " + std::strerror(errno));
  CLEARSCREEN(0);
  const int status = STARTUP(&error);
  if (status != 0) return failWith(EXITFILES, STARTUPFAILURE(error));
  if (JOURNALWAITING())
    ERRORLINE(std::string("note: the league has unsaved edits of the editor in a journal ('") + JOURNALNAME +
              "'); these are the files as last saved");
  // Only the editor and the import's --apply complete a save; what this list shows meanwhile is said.
  if (const std::string waiting = PENDINGSAVENOTICE(); !waiting.empty())
    ERRORLINE("note: " + console::visibleText(waiting));
  if (!start.back())
    return failWith(EXITFILES, std::string("Couldn't return to the current folder: ") + std::strerror(errno));
  PREPARELISTS();

  // The list settings, as the main loop holds them.
  if (o.changes && (!OLDSEASONTABLE || !OLDTEAMTABLE))
    return failWith(EXITFILES, "No teams.old and/or season.old");
  if (!o.team.empty()) {
    const int position = findTeam(o.team, &error);
    if (position < 0) return failWith(EXITUSAGE, error);
    TEAMCNT = static_cast<int16_t>(position);
    TEAM = static_cast<int16_t>(TEAMITABLE[position].RECORD);
  }
  SORTCNT = o.kind;
  COLUMNCNT = o.page;
  SORTTYPE = sortType;
  SORTMODE = o.descending ? 0 : 1;
  PLAYERCURSORX = SORTTABLE[o.kind].SAVEDCURSORX;
  FLAG = 0;
  if (o.playoffs) FLAG |= FLAGPLAYOFFS;
  if (o.changes) FLAG |= FLAGCHANGES;
  if (o.all) FLAG |= FLAGALL;
  SELECTCOLUMNTABLES();
  SCREENLINES = 21;
  MAKEPLAYERLIST(0);

  std::string bytes;
  switch (o.format) {
    case Format::Text:
      if (!LISTTEXT(&bytes)) return failWith(EXITFILES, "Couldn't write the list");
      break;
    case Format::Csv:
      writeCsv(o.kind, &bytes, o.csv);
      break;
    case Format::Json:
      writeJson(o.kind, &bytes);
      break;
  }

  if (o.output.empty() || o.output == "-") {
    BINARYSTANDARDOUTPUT();  // the same bytes as a file gets, line ends included
    // CSV and JSON are UTF-8, shown as such on any console; the text keeps its bytes.
    const bool written = o.format == Format::Text ? writeAll(stdout, bytes)
                                                  : WRITETEXT(stdout, bytes) && std::fflush(stdout) == 0;
    if (!written) return failWith(EXITFILES, "Write error on standard output");
    return EXITOK;
  }
  // No game file nor any of the editor's own files is ever written: not under its own name
  // or another, not through a link, and no new file that would be taken for one (checked
  // again once the output is open).
  const std::string gameFolder = o.dir.empty() ? "." : o.dir;
  auto refused = [&](const OUTPUTFILE* opened) {
    const std::string refusal = OUTPUTREFUSAL(o.output, gameFolder, opened);
    return refusal.empty() ? 0 : failWith(EXITUSAGE, refusal + "; the league's files are never written");
  };
  if (const int status = refused(nullptr)) return status;
  // As with W: only a regular file or a device takes the list. A named pipe with no reader
  // would hold the tool for ever, and a folder or socket is no place for it.
  if (PATHKIND(o.output) == PathKind::OTHER)
    return failWith(EXITFILES, "Couldn't open '" + o.output + "' for writing: not a file or a device (a folder, a "
                               "named pipe or a socket); nothing written");
  // An existing file is replaced by a complete new one: its other names keep their bytes.
  OUTPUTFILE out;
  if (!OPENOUTPUT(o.output, false, &out))
    return failWith(EXITFILES, "Couldn't open '" + o.output + "' for writing: " + std::strerror(errno));
  if (const int status = refused(&out)) {
    ABANDONOUTPUT(&out);
    return status;
  }
  if (!WRITEOUTPUT(out, bytes)) {
    ABANDONOUTPUT(&out);
    return failWith(EXITFILES, "Write error on file '" + o.output + "'");
  }
  if (!FINISHOUTPUT(&out)) return failWith(EXITFILES, "Write error on file '" + o.output + "'");
  return EXITOK;
}

}  // namespace rinkexport
