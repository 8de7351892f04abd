#pragma once
// The printer: list output named "PRN" is piped to lpr (or lp), started without a shell, on
// POSIX systems, and goes to the PRN device on Windows, as it did under DOS.
#include <cstdint>
#include <string>

// True for the printer's name, in any case.
bool ISPRINTERNAME(const std::string& name);

// How long the print command may take to accept the list and end.
constexpr int32_t PRINTTIMEOUT = 10000;  // milliseconds

enum class PrintOutcome { PRINTED, NOTSTARTED, NOCOMMAND, FAILED };

// Hands text to the first print command found and waits for it to end, with the keyboard
// live: a command that has not taken the text and ended within milliseconds, or that the
// user stops with Esc, is stopped (with everything it started) and the print has FAILED,
// as it has when the command ends unsuccessfully. NOCOMMAND when no print command is there
// to run (POSIX: neither lpr nor lp on PATH); NOTSTARTED when it could not be started.
PrintOutcome PRINTTEXT(const std::string& text, int32_t milliseconds = PRINTTIMEOUT);
