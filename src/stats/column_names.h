#pragma once
// Naming a column in text typed by a user (the export's --sort, the list filter): by its
// text, the export's name, or by its header abbreviation.
#include <cstdint>
#include <string>
#include <vector>

// Case-insensitive equality of two ASCII texts.
bool SAMETEXT(const std::string& a, const char* b);

// The columns of kind (indexes into its table, every page) that name means: the column whose
// text it is (any case) if there is one, else every column whose header abbreviation it is.
// Empty when none.
std::vector<int16_t> COLUMNSNAMED(int16_t kind, const std::string& name);
