#pragma once
// printf-style texts of any length, for messages built from a format and its values.
#include <cstdarg>
#include <string>

std::string FORMATTED(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFORMATTED(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
