#!/usr/bin/env bash
# The system is reached only through the platform files: no POSIX or Windows header, and no
# test of which system it is, in a source file whose name does not end in _posix.cpp or
# _win32.cpp. Each offender is printed as path:line: text. The check is first run on a small
# planted tree, so that a check that finds nothing cannot pass for one that looks.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Headers of one system (a prefix ending in / stands for its whole folder). <csignal> too:
# the program handles signals only in the platform files. The terminal library is the
# POSIX terminal's, reached only from the backend's POSIX file.
system_headers='unistd\.h|fcntl\.h|strings\.h|dirent\.h|pwd\.h|grp\.h|signal\.h|csignal|termios\.h|poll\.h'
system_headers+='|langinfo\.h|libgen\.h|glob\.h|fnmatch\.h|dlfcn\.h|spawn\.h|sched\.h|pthread\.h|semaphore\.h'
system_headers+='|syslog\.h|utime\.h|utmpx?\.h|wordexp\.h|netdb\.h|mntent\.h|sys/[^>"]*|arpa/[^>"]*|netinet/[^>"]*'
system_headers+='|curses\.h|ncursesw?/[^>"]*|ncursesw?\.h|term\.h'
system_headers+='|windows\.h|winsock2?\.h|ws2[a-z]*\.h|win[a-z]*\.h|io\.h|direct\.h|conio\.h|process\.h|share\.h'
system_headers+='|tchar\.h|shlobj\.h|shellapi\.h|shlwapi\.h|ntstatus\.h|fileapi\.h|processenv\.h|synchapi\.h'
system_headers+='|aclapi\.h|sddl\.h|userenv\.h|knownfolders\.h|objbase\.h|lmcons\.h'
include_pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($system_headers)[>\"]|__has_include[[:space:]]*\([[:space:]]*[<\"]($system_headers)[>\"]"
# The macros that tell one system from another, in a preprocessor condition.
system_macros='_WIN32|_WIN64|WIN32|__WIN32__|__linux__|__linux|linux|__unix__|__unix|unix|_POSIX_[A-Z_]*|__APPLE__'
system_macros+='|__MACH__|__MINGW32__|__MINGW64__|_MSC_VER|__CYGWIN__|__FreeBSD__|__NetBSD__|__OpenBSD__|__sun|__GLIBC__'
condition_pattern="^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif|elifdef|elifndef)\\b.*\\b($system_macros)\\b"

# Test files that drive POSIX itself, which the Windows build leaves out (its list of them).
posix_tests() {
  sed -n '/set(RINKTOOL_POSIX_TESTS/,/)/p' "$1/cmake/windows.cmake" | grep -oE '[A-Za-z0-9_/]+\.cpp' | sed 's|^|tests/|'
}
# Test support that must reach each system itself: another copy's lock is taken as that
# system's editor takes it; the tool runner waits for a child by POSIX status and is
# included only by tests in the list above.
allowed_support='tests/support/other_copy.h tests/tools/tool_run.h'

# Prints the offenders of the tree under $1; the number of them is the status (at most 1).
scan() {
  local root=$1 found=0 excluded file
  excluded=" $(posix_tests "$root" | tr '\n' ' ') $allowed_support "
  while IFS= read -r -d '' file; do
    file=${file#"$root"/}
    case $file in *_posix.cpp | *_win32.cpp) continue ;; esac
    case $excluded in *" $file "*) continue ;; esac
    if grep -nE "$include_pattern|$condition_pattern" "$root/$file" | sed "s|^|$file:|"; then
      found=1
    fi
  done < <(find "$root/src" "$root/tools" "$root/tests" -type f \
             \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.inc' \) -print0 | sort -z)
  return "$found"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The planted tree: every kind of offender, and what is allowed beside it.
planted=$(mktemp -d "${TMPDIR:-/tmp}/rinkplatform.XXXXXX")
trap 'rm -rf "$planted"' EXIT
mkdir -p "$planted"/{cmake,src/db,tools/t,tests/db,tests/support,tests/tools}
printf 'set(RINKTOOL_POSIX_TESTS db/drives_posix_test.cpp\n  db/more_test.cpp)\n' > "$planted/cmake/windows.cmake"
printf '#include <unistd.h>\n#include <sys/stat.h>\n#ifdef _WIN32\n#endif\n' > "$planted/src/db/files_posix.cpp"
cp "$planted/src/db/files_posix.cpp" "$planted/src/db/files_win32.cpp"
cp "$planted/src/db/files_posix.cpp" "$planted/tests/db/drives_posix_test.cpp"
cp "$planted/src/db/files_posix.cpp" "$planted/tests/db/more_test.cpp"
cp "$planted/src/db/files_posix.cpp" "$planted/tests/support/other_copy.h"
printf '#include <cstdio>\n#include "db/os_files.h"\n// #include <unistd.h> in a comment\n#if RINK_DEBUG\n#endif\n' \
  > "$planted/src/db/portable.cpp"
printf '#include <cstdio>\n  #  include <windows.h>\n' > "$planted/src/db/header.h"
printf '#include <sys/wait.h>\n' > "$planted/tools/t/main.cpp"
printf '#if defined(__linux__) && X\n#endif\n#include <csignal>\n' > "$planted/tests/db/plain_test.cpp"
printf '#if __has_include(<strings.h>)\n#endif\n#elif _MSC_VER\n' > "$planted/src/db/probe.cpp"
printf '#include "io.h"\n' > "$planted/tests/tools/tool.h"
expected='src/db/header.h:2:  #  include <windows.h>
src/db/probe.cpp:1:#if __has_include(<strings.h>)
src/db/probe.cpp:3:#elif _MSC_VER
tests/db/plain_test.cpp:1:#if defined(__linux__) && X
tests/db/plain_test.cpp:3:#include <csignal>
tests/tools/tool.h:1:#include "io.h"
tools/t/main.cpp:1:#include <sys/wait.h>'
if found=$(scan "$planted"); then fail "the planted offenders were not found"; fi
[ "$found" = "$expected" ] || fail "the planted tree gave:"$'\n'"$found"$'\n'"instead of:"$'\n'"$expected"

# The project itself.
if ! found=$(scan "$source_dir"); then
  echo "A system header or a test of the system outside the *_posix.cpp / *_win32.cpp files:" >&2
  echo "$found" >&2
  exit 1
fi
echo "PASS: system headers and system tests only in the platform files"
