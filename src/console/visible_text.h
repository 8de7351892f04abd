#pragma once
// A league's text on its way to a terminal or a file: a name may hold any byte (another
// account can plant one in key.db), and ESC, BEL or CR LF written raw would set a
// terminal's title, clear its screen or break a CSV row. Each control character becomes a
// visible escape instead, "\x" and two lower-case hex digits (ESC is "\x1b"); the stored
// bytes are never changed. JSON has escapes of its own and needs none of this.
#include <string>
#include <string_view>

namespace console {

// UTF-8 text (the export's and the diff's names, the messages that quote a file): the
// C0 controls and DEL as "\x1b", the C1 controls (U+0080-U+009F) as "\u009b", and every
// byte that does not begin a well-formed character (overlong forms and surrogates
// included) as "\xc0". Everything else is kept as it is, a backslash too.
std::string visibleText(std::string_view utf8);

// Code page 437 text (the list output of W and the export's text): bytes 0-31 and 127 as
// "\x1b"; the upper half is the code page's letters and is kept.
std::string visibleCp437(std::string_view bytes);

// Whether visibleText would change the text.
bool hasControls(std::string_view utf8);

}  // namespace console
