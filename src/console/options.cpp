/*
 * Matches a command line against a program's option rows and builds the --help text from the same
 * rows. PARSEOPTIONS goes through the arguments once, left to right, handing values to a row's
 * TAKE and operands to OPERAND, and stops at the first error, --help or --version; callbacks of
 * earlier arguments have run by then. It sets PROGRAMNAME before anything else, because ERRORLINE,
 * which prints the usage errors too, puts that name in front.
 */
#include "console/options.h"

#include <algorithm>
#include <cstdio>

#include "console/standard_text.h"
#include "console/visible_text.h"

const char VERSION[] = RINKTOOL_VERSION;
const char* PROGRAMNAME = "rinktool";

namespace {

// Names match whole, without abbreviations, and a letter only as exactly two characters: "-ofile"
// or "-ab" finds nothing. The result points into rows.
const OPTIONROW* findRow(const std::vector<OPTIONROW>& rows, const std::string& arg) {
  for (const OPTIONROW& row : rows)
    if (arg == row.NAME || (row.LETTER && arg.size() == 2 && arg[0] == '-' && arg[1] == row.LETTER)) return &row;
  return nullptr;
}

std::string leftColumn(const OPTIONROW& row) {
  std::string s = "  ";
  if (row.LETTER) s += std::string("-") + row.LETTER + ", ";
  s += row.NAME;
  if (row.VALUE) s += std::string(" ") + row.VALUE;
  return s;
}

}  // namespace

void ERRORLINE(const std::string& message) { WRITETEXT(stderr, std::string(PROGRAMNAME) + ": " + message + "\n"); }

// A usage error quotes the user's argument: its control bytes go out as escapes (text
// escaped already stays as it is).
int USAGEERROR(const std::string& message) {
  ERRORLINE(console::visibleText(message) + " (see " + PROGRAMNAME + " --help)");
  return EXITUSAGE;
}

std::string HELPTEXTOF(const PROGRAMTEXT& program, const std::vector<OPTIONROW>& rows) {
  // The two shared options are added to a copy for the listing only; PARSEOPTIONS answers them
  // itself, so their TAKE stays empty.
  std::vector<OPTIONROW> all = rows;
  all.push_back({"--help", 'h', nullptr, "show this help and exit", {}});
  all.push_back({"--version", 0, nullptr, "show the version and exit", {}});
  size_t width = 0;
  for (const OPTIONROW& row : all) width = std::max(width, leftColumn(row).size());
  width += 2;

  std::string text;
  std::string usage = program.USAGE;
  for (size_t start = 0, line = 0; start < usage.size(); ++line) {
    // Without a further '\n' find gives npos, which min turns into the size; start then passes the
    // end and the loop stops.
    const size_t end = std::min(usage.find('\n', start), usage.size());
    text += (line == 0 ? "Usage: " : "       ") + usage.substr(start, end - start) + "\n";
    start = end + 1;
  }
  text += std::string(program.ABOUT) + "\n";
  for (const OPTIONROW& row : all) {
    std::string left = leftColumn(row);
    left.resize(width, ' ');
    const std::string help = row.HELP;
    // Unlike the usage loop this one runs at start == size, so an option with an empty HELP still
    // gets its line.
    for (size_t start = 0, line = 0; start <= help.size(); ++line) {
      const size_t end = std::min(help.find('\n', start), help.size());
      text += (line == 0 ? left : std::string(width, ' ')) + help.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  if (*program.NOTES) text += "\n" + std::string(program.NOTES);
  text += "\nExit status:\n";
  for (const EXITSTATUSROW& s : program.STATUSES) {
    char number[16];
    std::snprintf(number, sizeof number, "  %-4d", s.STATUS);
    text += number + std::string(s.MEANING) + "\n";
  }
  return text;
}

int PARSEOPTIONS(const PROGRAMTEXT& program, const std::vector<OPTIONROW>& rows,
                 const std::vector<std::string>& args) {
  PROGRAMNAME = program.NAME;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" counts as an operand, as does everything after "--".
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!option) {
      if (!program.OPERAND) return USAGEERROR("unexpected argument '" + arg + "'");
      const std::string error = program.OPERAND(arg);
      if (!error.empty()) return USAGEERROR(error);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      WRITETEXT(stdout, HELPTEXTOF(program, rows));
      return 0;
    }
    if (arg == "--version") {
      WRITETEXT(stdout, std::string(program.NAME) + " " + VERSION + "\n");
      return 0;
    }
    std::string name = arg, value;
    bool hasValue = false;
    const size_t eq = arg.find('=');
    // Only long options split, at the first '=': "--dir=a=b" gives the value "a=b", while "-o=x"
    // stays whole and is unknown.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    // Only the forms with '=' get here; the plain ones were answered above.
    if (name == "--help" || name == "--version") return USAGEERROR("option '" + name + "' takes no value");
    const OPTIONROW* row = findRow(rows, name);
    if (!row) return USAGEERROR("unknown option '" + name + "'");
    if (row->VALUE && !hasValue) {
      if (i + 1 >= args.size()) return USAGEERROR("option '" + name + "' needs a value");
      // The next argument is taken whatever it looks like: "--dir --help" gives --dir the value
      // "--help".
      value = args[++i];
    } else if (!row->VALUE && hasValue) {
      return USAGEERROR("option '" + name + "' takes no value");
    }
    const std::string error = row->TAKE ? row->TAKE(value) : std::string();
    if (!error.empty()) return USAGEERROR(error);
  }
  return -1;
}
