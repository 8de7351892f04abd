#!/usr/bin/env bash
# Names beyond ASCII on the Windows programs' command lines: a league folder, a file and a
# site folder named with accented letters are found and written by every program under
# Wine, with the bytes the Linux programs write (Windows hands main() its arguments in the
# local code page; the programs take them as UTF-8 from the wide command line).
# Environment (set by CTest): RINKTOOL_SAMPLE, RINKTOOL_EXPORT (Linux), RINKTOOL_EXE,
# WINE_RUN, RINKTOOL_WINDOWS_BUILD.
source "$E2E_LIB"

source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

windows=$RINKTOOL_WINDOWS_BUILD
cd "$E2E_TMP"
league="Läge Öst" copy="Ölig" file="Åke.csv" site="Sïte"
win() { local program=$1; shift; "$WINE_RUN" "$windows/$program.exe" "$@"; }

# The sample league made under its accented name, byte for byte the Linux one.
win rinktool-sample "$league" >/dev/null || fail "rinktool-sample.exe '$league': status $?"
ASAN_OPTIONS=detect_leaks=0 "$RINKTOOL_SAMPLE" linux >/dev/null || fail "the Linux sample"
for f in linux/*; do
  cmp -s "$f" "$league/$(basename "$f")" || fail "rinktool-sample.exe: '$league/$(basename "$f")' differs from Linux's"
done
cp -r "$league" "$copy"
pass "rinktool-sample.exe makes '$league'"

# name|what must hold after it (evaluated)|the program and its arguments
cases=(
  "export|cmp -s '$file' linux.csv|rinktool-export --dir '$league' --format csv --output '$file'"
  "import|grep -qx 'No changes' out.txt|rinktool-import --dir '$league' '$file'"
  "diff|[ ! -s out.txt ]|rinktool-diff '$league' '$copy'"
  "site|grep -q '<table' '$site/index.html'|rinktool-site --dir '$league' --output '$site'"
)
ASAN_OPTIONS=detect_leaks=0 "$RINKTOOL_EXPORT" --dir linux --format csv > linux.csv || fail "the Linux export"
for entry in "${cases[@]}"; do
  IFS='|' read -r name check command <<<"$entry"
  eval "win $command" > out.txt 2> err.txt || { cat err.txt >&2; fail "$name: status $? for $command"; }
  eval "$check" || { cat out.txt err.txt >&2; fail "$name: $check does not hold after $command"; }
  pass "$name with accented names: $command"
done

# The editor opens the folder named on its command line (as a folder dropped onto it is).
start editor "$E2E_TMP" "TERM=xterm-256color '$WINE_RUN' '$RINKTOOL_EXE' '$league'"
wait_for editor "Sorted by name"
screen_of editor | grep -q "players Statistics" || { screen_of editor >&2; fail "rinktool.exe '$league': no list"; }
keys_to editor Escape
[ "$(wait_exit editor)" = 0 ] || fail "rinktool.exe '$league': status not 0"
pass "rinktool.exe opens '$league'"
