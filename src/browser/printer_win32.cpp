// The printer on Windows: the PRN device, as under DOS (a printer shared or mapped as LPT1).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "browser/printer.h"

// The device takes the text or refuses it; Windows queues it, so there is no command to
// wait for or to stop, and the time limit does not apply.
PrintOutcome PRINTTEXT(const std::string& text, int32_t /*milliseconds*/) {
  HANDLE printer = CreateFileW(L"PRN", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (printer == INVALID_HANDLE_VALUE) return PrintOutcome::NOTSTARTED;
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    DWORD n = 0;
    ok = WriteFile(printer, text.data() + done, static_cast<DWORD>(text.size() - done), &n, nullptr) && n > 0;
    done += n;
  }
  ok = CloseHandle(printer) && ok;
  return ok ? PrintOutcome::PRINTED : PrintOutcome::FAILED;
}
