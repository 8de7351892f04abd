#!/usr/bin/env bash
# The Windows programs under Wine beside the Linux ones, in one private tmux server: the
# same league, the same keys, the same screen text; the same bytes saved; the same export.
# Environment (set by CTest): RINKTOOL, RINKTOOL_SAMPLE, RINKTOOL_EXPORT (Linux),
# RINKTOOL_EXE, RINKTOOL_EXPORT_EXE (Windows), WINE_RUN (tools/wine/run.sh.in).
source "$E2E_LIB"

source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

linux="$E2E_TMP/linux" windows="$E2E_TMP/windows"
e2e_league "$linux"
cp -r "$linux" "$windows"
pristine="$E2E_TMP/pristine"
cp -r "$linux" "$pristine"

# The Linux program's start-up time beside the Windows one's under Wine (to the first
# screen), for the record.
t0=$(date +%s%N)
start lin "$linux" "TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'"
wait_for lin "Sorted by name"
t1=$(date +%s%N)
start win "$windows" "TERM=xterm-256color '$WINE_RUN' '$RINKTOOL_EXE'"
wait_for win "Sorted by name"
t2=$(date +%s%N)
echo "start-up to the first screen: Linux $(( (t1 - t0) / 1000000 )) ms, Windows under Wine $(( (t2 - t1) / 1000000 )) ms"

# One case a line: a name, then tmux key names. Home and End are left out: Wine 8's
# console reports them from tmux with neither a key code nor a scan code. So is Alt with a
# letter (ESC and the letter from tmux): Wine's terminal echoes the pair it cannot parse.
cases=(
  "first screen|"
  "cursor down and up|Down Down Down Up"
  "page down and up|PPage NPage NPage PPage NPage"
  "column cursor|Right Right Right Left"
  "ratings page|o"
  "statistics again|o"
  "goalies|p"
  "teams|p"
  "team pages|o o"
  "skaters again|p"
  "sort by the next column|>"
  "descending|/"
  "sort back|< /"
  "all teams|*"
  "all teams paged|NPage NPage"
  "one team again|*"
  "next teams|+ + -"
  "play-offs|u"
  "regular season|u"
  "changes since the snapshot|i"
  "changes off|i"
  "schedule|s"
  "schedule next date|Right Right"
  "schedule closed|Escape"
  "line editor|l"
  "line editor closed|Escape"
  "line check|c"
  "line check done|Enter"
  "50 rows|m"
  "50 rows, cursor far down|NPage Down Down"
  "25 rows again|m"
  "F1 and F12 do nothing here|F1 F12"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*} keys=${entry#*|}
  if [ -n "$keys" ]; then
    # shellcheck disable=SC2086
    for k in $keys; do keys_to lin "$k"; keys_to win "$k"; done
  fi
  settle lin
  settle win
  if [ "$(screen_of lin)" != "$(screen_of win)" ]; then
    diff <(screen_of lin) <(screen_of win) >&2 || true
    fail "the screens differ after: $name"
  fi
done
pass "the same screen text after ${#cases[@]} key sequences"


# An edit saved with X: games played of the skater on the cursor line.
edit=(Down Down Right Right Right Right Enter BSpace BSpace BSpace 5 0 Enter)
for k in "${edit[@]}"; do keys_to lin "$k"; keys_to win "$k"; done
for s in lin win; do settle $s; keys_to $s X; wait_for $s "Are you sure to save?"; keys_to $s y; done
for s in lin win; do wait_for $s "Save completed"; keys_to $s Enter; settle $s; done
[ "$(screen_of lin)" = "$(screen_of win)" ] || fail "the screens differ after saving"
changed=0
for f in key.db att.db season.db schedule.db teams.db carteams.db season.old teams.old; do
  cmp -s "$linux/$f" "$windows/$f" || fail "$f saved differently"
  cmp -s "$linux/$f" "$pristine/$f" || changed=$((changed + 1))
done
[ $changed -ge 1 ] || fail "the edit changed no file"
# Beside the game files: the backup folder and the lock's file, as on Linux; no manifest and
# no temporary file.
[ "$(ls -A "$windows" | grep '^\.')" = "$(ls -A "$linux" | grep '^\.')" ] ||
  fail "a temporary file was left behind"
[ -d "$windows/.rinktool-backup" ] || fail "no backup folder"
diff -r "$linux/.rinktool-backup" "$windows/.rinktool-backup" >/dev/null 2>&1 ||
  cmp -s <(cd "$linux/.rinktool-backup"/* && cat ./*) <(cd "$windows/.rinktool-backup"/* && cat ./*) ||
  fail "the backups differ"
pass "an edit saved with X changes the same bytes ($changed files)"

# A second Windows copy on the league the first still holds (also after its save) opens it
# read-only, as on Linux.
start win2 "$windows" "TERM=xterm-256color '$WINE_RUN' '$RINKTOOL_EXE'"
wait_for win2 "Read-only: another copy of the program has this league open"
keys_to win2 Escape
[ "$(wait_exit win2)" = 0 ] || fail "exit status of the read-only copy"
pass "a second copy under Wine finds the league locked and opens it read-only"

for s in lin win; do keys_to $s Escape; done
[ "$(wait_exit lin)" = 0 ] || fail "Linux exit status"
[ "$(wait_exit win)" = 0 ] || fail "Windows exit status"
screen_of win | grep -qF "RINKTOOL 1.0" || fail "no credit text after the Windows program"
screen_of win | grep -qF "Sorted by" && fail "the editor's screen stayed after the Windows program ended"
pass "Esc ends both with status 0, the credit text on a clean console"

# Ctrl+C from the terminal reaches Wine as its interrupt, a control event: it does nothing,
# as in a Linux terminal, and the edit made before it can still be saved.
cp -r "$pristine" "$E2E_TMP/interrupted"
start int "$E2E_TMP/interrupted" "TERM=xterm-256color '$WINE_RUN' '$RINKTOOL_EXE'"
wait_for int "Sorted by name"
for k in "${edit[@]}"; do keys_to int "$k"; done
settle int
keys_to int C-c
settle int
keys_to int Escape
wait_for int "Do you want to save changes?"
keys_to int y
wait_for int "Save completed"
keys_to int Enter
[ "$(wait_exit int)" = 0 ] || fail "exit status after Ctrl+C and saving"
cmp -s "$E2E_TMP/interrupted/season.db" "$pristine/season.db" && fail "the edit before Ctrl+C was not saved"
pass "Ctrl+C does nothing under Wine; the edit before it is saved"

# The export, every format and a few lists, byte for byte.
exports=(
  "--format text"
  "--format csv"
  "--format json"
  "--list goalies --page 2 --format text"
  "--list teams --playoffs --format csv"
  "--all --sort goals --desc --format json"
  "--changes --format text"
)
for options in "${exports[@]}"; do
  # shellcheck disable=SC2086
  (cd "$linux" && ASAN_OPTIONS=detect_leaks=0 "$RINKTOOL_EXPORT" $options > "$E2E_TMP/linux.out")
  # shellcheck disable=SC2086
  (cd "$windows" && "$WINE_RUN" "$RINKTOOL_EXPORT_EXE" $options > "$E2E_TMP/windows.out" 2>/dev/null)
  [ -s "$E2E_TMP/linux.out" ] || fail "no export for $options"
  cmp "$E2E_TMP/linux.out" "$E2E_TMP/windows.out" >&2 || fail "the export differs: $options"
  "$WINE_RUN" "$RINKTOOL_EXPORT_EXE" --dir "$windows" $options --output "$E2E_TMP/windows.file" 2>/dev/null
  cmp -s "$E2E_TMP/linux.out" "$E2E_TMP/windows.file" || fail "the export to a file differs: $options"
done
pass "rinktool-export writes the same bytes (${#exports[@]} exports)"
