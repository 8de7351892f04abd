#!/usr/bin/env bash
# The Windows tools' text on a console under Wine in tmux: names with accented letters and
# the arrow show as on Linux (written as UTF-16 to the console), while to a file the bytes
# stay the Linux tools' UTF-8; and rinktool.exe started where there is no league says how
# to open one before its window closes.
# Environment (set by CTest): RINKTOOL (Linux), RINKTOOL_EXPORT, RINKTOOL_EXE, WINE_RUN,
# RINKTOOL_WINDOWS_BUILD.
source "$E2E_LIB"

source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

linux=$(dirname "$RINKTOOL") windows=$RINKTOOL_WINDOWS_BUILD
cd "$E2E_TMP"
e2e_league a
cp -r a b

# One player renamed with letters beyond ASCII, in a copy of the league.
"$RINKTOOL_EXPORT" --dir a --format csv > list.csv
python3 - <<'PY'
import csv
rows = list(csv.reader(open("list.csv", newline="", encoding="utf-8")))
name = rows[0].index("name")
rows = [rows[0], rows[1]]
rows[1][name] = "Teemu Bl\u00e5ckik"
with open("named.csv", "w", newline="", encoding="utf-8") as f:
    csv.writer(f, lineterminator="\r\n").writerows(rows)
PY
ASAN_OPTIONS=detect_leaks=0 "$linux/rinktool-import" --dir b --apply named.csv >/dev/null || fail "the Linux import did not apply"

check_console() {  # session what status command: the pane shows the name and the arrow
  local session=$1 what=$2 status=$3 command=$4
  start "$session" "$E2E_TMP" "'$WINE_RUN' $command"
  [ "$(wait_exit "$session")" = "$status" ] || fail "$what: exit status not $status"
  wait_for "$session" "Teemu Bl"
  settle "$session"
  screen_of "$session" | grep -qF "→ Teemu Blåckik" || { screen_of "$session" >&2; fail "$what: the console shows no 'Teemu Blåckik' after an arrow"; }
  if screen_of "$session" | grep -qF "Ã"; then screen_of "$session" >&2; fail "$what: UTF-8 read in the console's code page"; fi
  pass "$what: the name and the arrow on the console"
}
check_console imp "rinktool-import.exe" 0 "'$windows/rinktool-import.exe' --dir a named.csv"
check_console dif "rinktool-diff.exe" 1 "'$windows/rinktool-diff.exe' a b"

# To a file the bytes are the Linux tools' own.
"$WINE_RUN" "$windows/rinktool-diff.exe" a b > diff-windows.txt || [ $? = 1 ] || fail "rinktool-diff.exe to a file"
ASAN_OPTIONS=detect_leaks=0 "$linux/rinktool-diff" a b > diff-linux.txt || [ $? = 1 ] || fail "rinktool-diff to a file"
cmp -s diff-windows.txt diff-linux.txt || { diff diff-linux.txt diff-windows.txt >&2; fail "the diff to a file differs from Linux's"; }
grep -qF "→ Teemu Blåckik" diff-windows.txt || fail "the diff's file lacks the UTF-8 name"
"$WINE_RUN" "$windows/rinktool-import.exe" --dir a named.csv > import-windows.txt || fail "rinktool-import.exe to a file"
ASAN_OPTIONS=detect_leaks=0 "$linux/rinktool-import" --dir a named.csv > import-linux.txt
cmp -s import-windows.txt import-linux.txt || { diff import-linux.txt import-windows.txt >&2; fail "the import's report to a file differs from Linux's"; }
pass "to a file: the Linux tools' UTF-8 bytes"

# The first run in a folder without a league: the hint, a key if the window is the
# program's own, and status 1.
mkdir empty
start first "$E2E_TMP/empty" "'$WINE_RUN' '$RINKTOOL_EXE'"
wait_for first "rinktool: no league in the current folder"
wait_for first "drop the folder onto the program."
settle first
if screen_of first | grep -qF "Press a key to close this window."; then
  echo "the console is the program's own under Wine: it waits for a key"
  keys_to first Space
fi
[ "$(wait_exit first)" = 1 ] || fail "rinktool.exe in an empty folder: status not 1"
pass "rinktool.exe in an empty folder: the hint, status 1"
