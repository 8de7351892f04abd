#include "console/standard_text.h"

bool WRITETEXT(std::FILE* stream, std::string_view text) {
  return (text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size()) && std::ferror(stream) == 0;
}

// A terminal outlives the programs started in it.
void HOLDOWNWINDOW() {}
