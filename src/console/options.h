#pragma once
// The one command-line convention of every program: long options (--name VALUE or
// --name=VALUE) with an optional one-letter form, "--" ending the options, -h/--help and
// --version answered alike by all, and usage errors as "program: message (see program
// --help)" with status 2. A program lists its options as rows; --help is made from them.
#include <functional>
#include <string>
#include <vector>

struct OPTIONROW {
  const char* NAME;   // the long name with its dashes: "--dir"
  char LETTER;        // its one-letter form ('o' for -o), or 0
  const char* VALUE;  // the value's name in the help ("DIR"); nullptr: the option takes none
  const char* HELP;   // its text in --help, '\n' between lines
  // Takes the value ("" for an option without one); returns "" or the usage error.
  std::function<std::string(const std::string& value)> TAKE;
};

struct EXITSTATUSROW {
  int STATUS;
  const char* MEANING;
};

struct PROGRAMTEXT {
  const char* NAME;                    // "rinktool-export": the error lines' prefix, --version
  const char* USAGE;                   // the usage line(s) after "Usage: ", '\n' between them
  const char* ABOUT;                   // what the program does, before the options
  const char* NOTES;                   // text after the options, or ""
  std::vector<EXITSTATUSROW> STATUSES; // every status the program can end with
  // Takes an argument that is not an option; returns "" or the usage error. Empty: the
  // program takes none.
  std::function<std::string(const std::string& argument)> OPERAND;
};

constexpr int EXITUSAGE = 2;  // every program's status for a bad command line

// Reads args (without the program's own name) by rows, and names the program for
// ERRORLINE. Returns -1 when the program goes on; otherwise its exit status, already
// answered: 0 after --help or --version, EXITUSAGE after a usage error.
int PARSEOPTIONS(const PROGRAMTEXT& program, const std::vector<OPTIONROW>& rows,
                 const std::vector<std::string>& args);

// A usage error found after PARSEOPTIONS (options that exclude each other, a missing
// argument): printed as PARSEOPTIONS prints its own, control bytes as escapes ("\x1b").
// Returns EXITUSAGE.
int USAGEERROR(const std::string& message);

// What --help prints.
std::string HELPTEXTOF(const PROGRAMTEXT& program, const std::vector<OPTIONROW>& rows);

// One error line on standard error, "program: message".
void ERRORLINE(const std::string& message);

extern const char VERSION[];     // constant: this build's version, one string for every program
extern const char* PROGRAMNAME;  // the running program's name for error lines; set by PARSEOPTIONS
