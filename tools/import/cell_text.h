#pragma once
// Reading one cell of an imported file the way the export wrote it: texts from UTF-8 back
// to the game's code page 437, numbers as integers or as decimals of a known scale.
#include <cstdint>
#include <string>

namespace rinkimport {

// UTF-8 to code page 437 bytes. False when the text is not UTF-8, holds a NUL or another
// control character, or holds a character the code page lacks; *bad then names the
// offending character (a control one as its escape, "\x1b", and its place).
bool toCp437(const std::string& utf8, std::string* cp437, std::string* bad);

// A whole number ("12", "-3", " +7 ", "5.0"); false for anything else.
bool parseInteger(const std::string& text, int32_t* value);

// A decimal with at most `decimals` places as the scaled integer ("33.4" with 1 is 334,
// ".905" with 3 is 905); false for anything else.
bool parseScaled(const std::string& text, int decimals, int32_t* value);

}  // namespace rinkimport
