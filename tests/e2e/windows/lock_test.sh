#!/usr/bin/env bash
# The league's lock across systems: a Linux copy and a Windows copy under Wine on one folder
# exclude each other whichever starts first; the second opens the league read-only and its
# save writes nothing. And a Windows copy's clean-up at start follows no link planted in
# the backup folder.
# Environment (set by CTest): RINKTOOL, RINKTOOL_SAMPLE (Linux), RINKTOOL_EXE (Windows),
# WINE_RUN (tools/wine/run.sh.in).
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

linux_cmd="TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'"
windows_cmd="TERM=xterm-256color '$WINE_RUN' '$RINKTOOL_EXE'"
notice="Read-only: another copy of the program has this league open"
edit=(Down Down Right Right Right Right Enter BSpace BSpace BSpace 5 0 Enter)

# same_bytes A B: every entry of the two folders, names, kinds and bytes, is the same.
same_bytes() { diff -r --no-dereference "$1" "$2" >&2; }

# holder_then_second NAME FIRST_CMD SECOND_CMD: FIRST holds the league, SECOND finds it
# locked, shows the notice on row 1, refuses an edit, and its save (X, y) and its quit write
# nothing.
holder_then_second() {
  local name=$1 first=$2 second=$3 league="$E2E_TMP/$1" before="$E2E_TMP/$1.before"
  e2e_league "$league"
  start "$name-1" "$league" "$first"
  wait_for "$name-1" "Sorted by name"
  [ -f "$league/.rinktool-lock" ] || fail "$name: the first copy made no lock file"
  cp -a "$league" "$before"
  start "$name-2" "$league" "$second"
  wait_for "$name-2" "$notice"
  settle "$name-2"
  [ "$(screen_of "$name-2" | sed -n 1p | grep -cF "$notice")" = 1 ] ||
    { screen_of "$name-2" >&2; fail "$name: no read-only notice on row 1 of the second copy"; }
  screen_of "$name-1" | grep -qF "Read-only" && fail "$name: the first copy says it is read-only"
  for k in "${edit[@]}"; do keys_to "$name-2" "$k"; done
  settle "$name-2"
  screen_of "$name-2" | grep -qF "Unsaved changes" && fail "$name: the read-only copy took an edit"
  [ "$(screen_of "$name-2" | sed -n 1p | grep -cF "$notice")" = 1 ] ||
    { screen_of "$name-2" >&2; fail "$name: the refused edit did not say why"; }
  keys_to "$name-2" X
  settle "$name-2"
  [ "$(screen_of "$name-2" | sed -n 1p | grep -cF "$notice")" = 1 ] &&
    screen_of "$name-2" | sed -n 2p | grep -qF "Press any key to continue" ||
    { screen_of "$name-2" >&2; fail "$name: the read-only copy's save did not say why it can't save"; }
  keys_to "$name-2" y
  settle "$name-2"
  same_bytes "$league" "$before" || fail "$name: the read-only copy's save wrote to the league"
  keys_to "$name-2" Escape  # nothing unsaved: no question
  [ "$(wait_exit "$name-2")" = 0 ] || fail "$name: exit status of the read-only copy"
  same_bytes "$league" "$before" || fail "$name: the read-only copy's quit wrote to the league"
  keys_to "$name-1" Escape
  [ "$(wait_exit "$name-1")" = 0 ] || fail "$name: exit status of the first copy"
  pass "$name: the second copy opens the league read-only and writes nothing"
}

holder_then_second linux-first "$linux_cmd" "$windows_cmd"
holder_then_second windows-first "$windows_cmd" "$linux_cmd"

# Once the holder has quit, the other system's copy takes the lock and saves.
league="$E2E_TMP/windows-first"
start after "$league" "$linux_cmd"
wait_for after "Sorted by name"
settle after
screen_of after | grep -qF "Read-only" && fail "the lock outlived the Windows copy that held it"
keys_to after Escape
[ "$(wait_exit after)" = 0 ] || fail "exit status of the Linux copy after the Windows one"
pass "the Windows copy's lock goes with it"

# A leftover of a backup being built that is a link (made on the Linux side) to a folder
# outside the league: the Windows copy's clean-up at start leaves it and what it points at
# alone, and still removes a real leftover beside it.
league="$E2E_TMP/planted" victim="$E2E_TMP/victim"
e2e_league "$league"
mkdir -p "$victim/inner" "$league/.rinktool-backup/.new-BBBBBB"
printf 'keep me\n' > "$victim/precious.db"
printf 'me too\n' > "$victim/inner/nested.db"
cp -a "$victim" "$victim.before"
ln -s "$victim" "$league/.rinktool-backup/.new-AAAAAA"
printf 'old\n' > "$league/.rinktool-backup/.new-BBBBBB/teams.db"
start planted "$league" "$windows_cmd"
wait_for planted "Left alone, a link or another user's: '.rinktool-backup/.new-AAAAAA'"
settle planted
same_bytes "$victim" "$victim.before" || fail "the start-up reached through the planted link"
[ -L "$league/.rinktool-backup/.new-AAAAAA" ] || fail "the planted link was removed"
[ -e "$league/.rinktool-backup/.new-BBBBBB" ] && fail "the real leftover was not removed"
keys_to planted Escape
[ "$(wait_exit planted)" = 0 ] || fail "exit status after the planted link"
same_bytes "$victim" "$victim.before" || fail "the planted link's target changed"
pass "a planted link in the backup folder is left alone, its target untouched"
