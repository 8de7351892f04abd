/*
 * Sends UTF-8 text to a console as UTF-16, and to a pipe or file as unchanged bytes through the C
 * library. consoleOf decides between the two for each call, so a redirected stdout and a stderr on
 * the console can be used side by side.
 */
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <string>

#include "console/standard_text.h"

namespace {

// GetConsoleMode succeeds only on a console handle, so a pipe, a file or a stream without a
// descriptor gives nullptr.
HANDLE consoleOf(std::FILE* stream) {
  const int fd = _fileno(stream);
  if (fd < 0) return nullptr;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool WRITETEXT(std::FILE* stream, std::string_view text) {
  const HANDLE console = consoleOf(stream);
  if (!console)
    return (text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size()) && std::ferror(stream) == 0;
  std::fflush(stream);  // what the C library holds comes first
  if (text.empty()) return true;
  // Bytes that are not UTF-8 become U+FFFD rather than stopping the text.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  for (size_t done = 0; done < wide.size();) {
    DWORD written = 0;
    // At most 8192 UTF-16 units go out per call: 20000 are sent as 8192, 8192 and 3616.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
    // A call that writes nothing counts as an error, or the loop would never end.
    if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

void HOLDOWNWINDOW() {
  DWORD processes[2];
  // Room for two is enough: a larger count is returned even when the list doesn't fit, and a
  // failure returns 0.
  if (GetConsoleProcessList(processes, 2) != 1) return;  // a console someone else opened stays
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  WRITETEXT(stderr, "\nPress a key to close this window.\n");
  // Drops keys typed earlier, which would close the window before the message is read.
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    // Key releases, such as that of the key that started the program, don't count.
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}
