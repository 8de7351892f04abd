# The terminal: start-up failure messages, colours, the shell's terminal given back on
# every way out, resizing, suspending and the key mapping, on the real binary in tmux.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/shell_lib.sh"

# shell_is_restored: the shell has its screen back: no alternate screen, a visible cursor,
# echo on.
shell_is_restored() {
  wait_pane '#{alternate_on}' 0
  [ "$(pane '#{cursor_flag}')" = 1 ] || fail "$1: cursor still hidden"
  e2e_text "clear; stty -a | grep -o ' echo ' | sed 's/^ /echo-/'"
  e2e_keys Enter
  e2e_wait_for "echo-echo"
  pass "$1: terminal restored"
}

new_shell() {
  e2e_shell 80 25
  wait_pane '#{pane_current_command}' bash
  e2e_text "unset HISTFILE"  # nothing written into the test folder when tmux ends the shell
  e2e_keys Enter
}

# --- a start in a folder without the game's files -----------------------------------------
EMPTY="$E2E_TMP/empty"
mkdir -p "$EMPTY"

set +e
out=$(cd "$EMPTY" && ASAN_OPTIONS=detect_leaks=0 "$RINKTOOL" 2>&1 </dev/null)
status=$?
set -e
[ "$status" = 1 ] || fail "start-up failure exit status is $status, not 1"
grep -qF "rinktool: no league in the current folder" <<<"$out" || fail "no start-up message, output: $out"
grep -qF "drop the folder onto the program" <<<"$out" || fail "no hint how to open a league, output: $out"
pass "start-up failure: status 1 and the message"

# A league cut short fails after the terminal was taken: its message follows the restore.
CUT="$E2E_TMP/cut"
mkdir -p "$CUT"
: > "$CUT/key.db"
new_shell
run_in_shell "$CUT"
expect_status 1
e2e_screen | grep -qF "rinktool: Couldn't open 'att.db'" || { e2e_screen >&2; fail "message not readable in the shell"; }
[ "$(pane '#{alternate_on}')" = 0 ] || fail "alternate screen left on after a start-up failure"
pass "start-up failure: the message stays readable in the shell"

# --- a generated league -------------------------------------------------------------------
LEAGUE="$E2E_TMP/league"
e2e_league "$LEAGUE"

# The list screen: row 5 is the cursor line (brown background, curses colour 3, "43m")
# with the column cursor in magenta ("45m"); the rows below are light grey on black.
start_program() {
  run_in_shell "$LEAGUE"
  wait_pane '#{alternate_on}' 1
  e2e_settle
}
# The screen with its colours, where a blank drawn in light grey and one erased with the
# default foreground count as the same (ncurses may draw a run of blanks either way).
shown() { e2e_screen -e | sed -E 's/\x1b\[(37|39)m//g'; }
cursor_row() {
  local row
  for row in $(seq 5 25); do
    e2e_screen -e | sed -n "${row}p" | grep -qF $'\e[43m' && { echo "$row"; return 0; }
  done
  echo none
}

start_program
row5=$(e2e_screen -e | sed -n 5p)
grep -qF $'\e[43m' <<<"$row5" || fail "cursor line has no brown background: $(cat -v <<<"$row5")"
grep -qF $'\e[45m' <<<"$row5" || fail "no magenta column cursor on the cursor line"
grep -qF $'\e[43m' <<<"$(e2e_screen -e | sed -n 6p)" && fail "row 6 is highlighted too"
[ "$(pane '#{cursor_flag}')" = 0 ] || fail "cursor shown on the list screen"
pass "colours of the cursor line"

# Resize to 60x20 and back: the screen shows its top left, then all of it as before.
before=$(shown)
before_text=$(e2e_screen)
tmx resize-window -t main -x 60 -y 20
e2e_settle
small=$(e2e_screen)
[ "$(wc -l <<<"$small")" -le 20 ] || fail "more than 20 rows at 60x20"
for row in 1 5 10 20; do
  want=$(sed -n "${row}p" <<<"$before_text" | cut -c1-60 | sed 's/ *$//')
  got=$(sed -n "${row}p" <<<"$small" | sed 's/ *$//')
  [ "$want" = "$got" ] || fail "row $row at 60x20: '$got', expected '$want'"
done
tmx resize-window -t main -x 80 -y 25
e2e_settle
[ "$(shown)" = "$before" ] || fail "screen differs after resizing back to 80x25"
pass "resize to 60x20 and back"

# Ctrl-Z gives the shell the terminal; fg brings the screen back intact.
e2e_keys C-z
wait_pane '#{alternate_on}' 0
e2e_wait_for "Stopped"
[ "$(pane '#{cursor_flag}')" = 1 ] || fail "cursor hidden while suspended"
e2e_text "fg"
e2e_keys Enter
wait_pane '#{alternate_on}' 1
e2e_settle
[ "$(shown)" = "$before" ] || fail "screen differs after fg"
pass "Ctrl-Z and fg"

# Keys: Down and Up move the cursor line, End goes to the last row, Home back to the first.
[ "$(cursor_row)" = 5 ] || fail "cursor line not on row 5"
e2e_keys Down; e2e_settle
[ "$(cursor_row)" = 6 ] || fail "Down did not move the cursor line (row $(cursor_row))"
e2e_keys Up; e2e_settle
[ "$(cursor_row)" = 5 ] || fail "Up did not move the cursor line back (row $(cursor_row))"
e2e_keys End; e2e_settle
end_row=$(cursor_row)
[ "$end_row" != 5 ] && [ "$end_row" != none ] || fail "End did not move the cursor line (row $end_row)"
e2e_keys Home; e2e_settle
[ "$(cursor_row)" = 5 ] || fail "Home did not move the cursor line to row 5 (row $(cursor_row))"
pass "Up, Down, End and Home"

# F1 opens the help window and Backspace closes it: both must arrive whole (not as Esc and
# stray letters, which would quit or act), so the screen comes back as it was. (The text:
# the cells' colours are the same, but ncurses may send them otherwise the second time,
# and the help test checks every cell's colour through the scripted console.)
unchanged=$(e2e_screen)
e2e_keys F1; e2e_settle
e2e_screen | grep -qF "Keys of the list screen" || fail "F1 showed no help"
e2e_keys BSpace; e2e_settle
[ "$(pane '#{alternate_on}')" = 1 ] || fail "F1 or Backspace ended the program"
[ "$(e2e_screen)" = "$unchanged" ] || fail "F1 or Backspace changed the list screen"
pass "F1 and Backspace reach the program as keys"

# In a field input (Enter edits the column under the column cursor) Backspace deletes the
# last character; F1 shows the prompt's keys and Left closes them, neither touching the
# field; Esc ends the input at once.
e2e_keys Enter
wait_pane '#{cursor_flag}' 1
x0=$(pane '#{cursor_x}')
e2e_keys BSpace
wait_pane '#{cursor_x}' $((x0 - 1))
e2e_keys F1 Left; e2e_settle
[ "$(pane '#{cursor_x}')" = $((x0 - 1)) ] || fail "F1 or Left changed the field"
[ "$(pane '#{cursor_flag}')" = 1 ] || fail "F1 or Left ended the field input"
e2e_keys Escape
wait_pane '#{cursor_flag}' 0
e2e_settle
[ "$(e2e_screen)" = "$unchanged" ] || fail "the list differs after an input ended with Esc"
pass "Backspace, F1, Left and Esc in a field input"

# The 50-row screen on a 25-line terminal shows the part that holds the cursor line.
before=$(shown)            # as ncurses last sent it (the help window above redrew cells)
e2e_keys '*'; e2e_settle   # every team's players: a list longer than the screen
e2e_keys m; e2e_settle
title=$(e2e_row 1)
[ "$(cursor_row)" = 5 ] || fail "50 rows: cursor line not on row 5 at the start"
e2e_keys End; e2e_settle
[ "$(cursor_row)" = 25 ] || fail "50 rows: after End the cursor line is on terminal row $(cursor_row), not 25"
[ "$(e2e_row 1)" != "$title" ] || fail "50 rows: still the top of the screen after End"
e2e_keys Home; e2e_settle
[ "$(cursor_row)" = 5 ] || fail "50 rows: Home did not bring back the top of the screen"
[ "$(e2e_row 1)" = "$title" ] || fail "50 rows: title row not shown after Home"
e2e_keys m; e2e_settle
e2e_keys '*'; e2e_settle
[ "$(shown)" = "$before" ] || { diff <(echo "$before" | cat -v) <(shown | cat -v) >&2; fail "the 25-row list differs after the 50-row round trip"; }
pass "50-row screen on a 25-line terminal follows the cursor line"

# Esc quits at once (no changes were made) and gives the shell its terminal back.
e2e_keys Escape
expect_status 0
shell_is_restored "Esc"

# NO_COLOR: the cursor line in reverse video, the column cursor cell underlined.
run_in_shell "$LEAGUE" NO_COLOR=1
wait_pane '#{alternate_on}' 1
e2e_settle
row5=$(e2e_screen -e | sed -n 5p)
grep -qF $'\e[7m' <<<"$row5" || fail "NO_COLOR: cursor line not in reverse video: $(cat -v <<<"$row5")"
grep -qE $'\e\\[(0;)?4m' <<<"$row5" || fail "NO_COLOR: no underlined column cursor: $(cat -v <<<"$row5")"
e2e_screen -e | grep -qE $'\e\\[(3|4)[0-7]m' && fail "NO_COLOR: colours shown"
e2e_keys Escape
expect_status 0
pass "NO_COLOR shows the marks without colour"

# Signals end the program with the signal's status and the terminal restored.
for sig in TERM HUP INT QUIT; do
  start_program
  kill -s "$sig" "$(program_pid)"
  code=$(( 128 + $(kill -l "$sig") ))
  expect_status "$code"
  shell_is_restored "SIG$sig"
done

exit 0
