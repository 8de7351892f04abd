// Windows hands a program without a standard stream no descriptor of that number to reuse
// by accident, but the C library then fails every write to it; NUL takes them instead.
#include <cstdio>
#include <io.h>

#include "db/standard_streams.h"

void KEEPSTANDARDSTREAMS() {
  struct Stream {
    std::FILE* file;
    const char* mode;
  } streams[] = {{stdin, "rb"}, {stdout, "w"}, {stderr, "w"}};
  for (const Stream& s : streams)
    if (_fileno(s.file) < 0 || _get_osfhandle(_fileno(s.file)) < 0) (void)!std::freopen("NUL", s.mode, s.file);
}
