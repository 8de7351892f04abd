// List output: the shown list to a file or to the printer. The league's game files and the
// editor's own files are never written, an existing file is replaced (never written into)
// only when the user says so, and neither a named pipe nor a print command that does not
// end can hold the program.
#include "browser/list_output.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/list_view.h"
#include "browser/printer.h"
#include "console/console.h"
#include "console/formatted.h"
#include "console/input.h"
#include "db/game_folder.h"
#include "db/os_files.h"
#include "db/output_guard.h"
#include "stats/filter.h"
#include "stats/lists.h"
#include "stats/state.h"

namespace {

void report(const char* format, const std::string& name) { WAITMESSAGE(FORMATTED(format, name.c_str()).c_str()); }

// The guard's refusal of path, naming the file as the user typed it.
std::string refusalOf(const std::string& path, const std::string& name, const OUTPUTFILE* opened = nullptr) {
  std::string refusal = OUTPUTREFUSAL(path, ".", opened);
  if (!refusal.empty() && refusal.compare(1, path.size(), path) == 0) refusal.replace(1, path.size(), name);
  return refusal;
}

// name is as typed, path where it leads (from the folder the program was started in).
bool toFile(const std::string& name, const std::string& path) {
  std::string refusal = refusalOf(path, name);
  if (!refusal.empty()) {
    WAITMESSAGE(refusal.c_str());
    return false;
  }
  const PathKind kind = PATHKIND(path);
  if (kind == PathKind::OTHER) {
    report("Couldn't open '%s' for writing", name);
    return false;
  }
  if (kind == PathKind::REGULAR && !ASK(FORMATTED("File '%s' exists. Overwrite?", name.c_str()).c_str())) return false;
  // Only a regular file or a device takes the list, and a named pipe cannot hold the program.
  // A file is written as a new one beside it and renamed over it when complete.
  OUTPUTFILE out;
  if (!OPENOUTPUT(path, false, &out)) {
    report("Couldn't open '%s' for writing", name);
    return false;
  }
  // The name may have been turned into a link onto the league since it was checked.
  refusal = refusalOf(path, name, &out);
  if (!refusal.empty()) {
    ABANDONOUTPUT(&out);
    WAITMESSAGE(refusal.c_str());
    return false;
  }
  std::string text;
  if (!LISTTEXT(&text) || !WRITEOUTPUT(out, text)) {
    ABANDONOUTPUT(&out);
    report("Write error on file '%s'", name);
    return false;
  }
  if (!FINISHOUTPUT(&out)) {
    report("Write error on file '%s'", name);
    return false;
  }
  return true;
}

bool toPrinter(const std::string& name) {
  std::string text;
  if (!LISTTEXT(&text)) {
    report("Write error on file '%s'", name);
    return false;
  }
  MESSAGE("Printing (Esc stops)");
  switch (PRINTTEXT(text)) {
    case PrintOutcome::PRINTED:
      return true;
    case PrintOutcome::NOTSTARTED:
      report("Couldn't open '%s' for writing", name);
      return false;
    case PrintOutcome::NOCOMMAND:
      WAITMESSAGE("No print command (lpr or lp) found");
      return false;
    case PrintOutcome::FAILED:
      break;
  }
  report("Write error on file '%s'", name);
  return false;
}

// The confirmation, the path shortened at its start when the whole would not fit the row.
std::string confirmation(const std::string& path, int lines) {
  const std::string tail = FORMATTED("' (%d lines)", lines);
  const std::string head = "List written to '";
  const size_t room = 77 - head.size() - tail.size();
  std::string shown = path;
  if (shown.size() > room) shown = "..." + shown.substr(shown.size() - (room - 3));
  return head + shown + tail;
}

}  // namespace

bool LISTTEXT(std::string* text) {
  TextCapture capture;
  if (!capture.stream()) return false;
  PRINTTERI = capture.stream();
  SHOWFULLLIST();
  PRINTTERI = nullptr;
  if (!capture.finish(text)) return false;
  // A filtered list says so on a line of its own above the header (W and the export alike).
  if (const std::string title = LISTFILTERTITLE(SORTCNT); !title.empty()) text->insert(0, title + "\n");
  return true;
}

bool WRITELIST() {
  char buffer[100] = "PRN";
  bool escaped = false;
  GETSTRING("Output to", buffer, 40, &escaped);
  if (escaped) {
    SHOWFULLLIST();
    return false;
  }
  const std::string name = buffer;
  const bool printer = ISPRINTERNAME(name);
  const std::string path = printer ? name : STARTFOLDERPATH(name);
  if (path.empty()) {
    WAITMESSAGE("Couldn't tell the folder the program was started in: give a full path");
    SHOWFULLLIST();
    return false;
  }
  const bool written = printer ? toPrinter(name) : toFile(name, path);
  SHOWFULLLIST();
  if (!written) return false;
  SETPOSITION(1, 1);
  const int titleLines = LISTFILTERTITLE(SORTCNT).empty() ? 0 : 1;
  CENTER(confirmation(path, PLAYERLISTLINES + 1 + titleLines).c_str());
  return true;
}
