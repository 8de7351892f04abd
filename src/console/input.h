#pragma once
// Line input of a text or a number on the prompt row (row 2).
#include <cstdint>

// Returns 1 when Enter ended the input and the text differs from the value given.
// When escaped is given it is set to whether Esc ended the input.
int16_t GETSTRING(const char* prompt, char* value, int16_t maximum, bool* escaped = nullptr);

// Returns the entered number held within min..max; on Esc the value given, held within
// the limits. When escaped is given it is set to whether Esc ended the input.
int32_t GETLONG(const char* prompt, int32_t value, int32_t min, int32_t max,
                bool* escaped = nullptr);
