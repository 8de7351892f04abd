# The mouse on the real binary in tmux: the program turns xterm's mouse reports on (press
# and release, SGR form) while it has the terminal and off on every way out; clicks sent
# as SGR reports move the cursor, sort by a header's column, scroll with the wheel and pick
# a day of the calendar; a report at a prompt types nothing. The same table of clicks runs
# under each TERM of the keys test.
source "$E2E_LIB"
source "$(dirname "$E2E_LIB")/shell_lib.sh"

# mouse_is ON: tmux's view of the pane's mouse modes: standard (1000) and SGR (1006) both
# on (1) or everything off (0).
mouse_is() {
  if [ "$1" = 1 ]; then
    wait_pane '#{mouse_standard_flag}#{mouse_sgr_flag}' 11
  else
    wait_pane '#{mouse_any_flag}#{mouse_sgr_flag}' 00
  fi
}

# click COLUMN ROW: a press and a release of the left button; wheel up|down COLUMN ROW.
click() { e2e_text $'\e'"[<0;$1;$2M"$'\e'"[<0;$1;$2m"; e2e_settle; }
wheel() { e2e_text $'\e'"[<$([ "$1" = up ] && echo 64 || echo 65);$2;$3M"; e2e_settle; }

# The name shown on screen row N of the list (columns 14 to 37).
name_on() { e2e_row "$1" | cut -c14-37 | sed 's/ *$//'; }
# The column (1-based) of a header abbreviation on row 4.
header_column() { e2e_row 4 | awk -v w="$1" '{ i = index($0, " " w " "); print i + 1 }'; }

LEAGUE="$E2E_TMP/league"
e2e_league "$LEAGUE"
orig=$(cd "$LEAGUE" && sha256sum -- *)

# --- the table of clicks, under every TERM of the keys test --------------------------------
# Each check prints a word; the line of a TERM must be the expected one.
mouse_table() {
  local term=$1 result="" name before goals
  e2e_text "clear; cd '$LEAGUE' && TERM=$term ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'"
  e2e_keys Enter
  e2e_wait_for "players Statistics"
  e2e_settle
  mouse_is 1 && result+="on"
  # A row: the cursor goes there (row 3 names the player under it), the column cursor
  # onto the goals clicked.
  name=$(name_on 9)
  click 42 9
  [[ "$(e2e_row 3)" == " $name,"* ]] && result+=" row" || result+=" row?"
  [[ "$(e2e_row 2)" == *"(goals)"* ]] && result+=" cell" || result+=" cell?"
  # The header: sort by goals, then the other way.
  goals=$(header_column G)
  click "$goals" 4
  [[ "$(e2e_row 2)" == "Sorted by goals (ascending order)"* ]] && result+=" header" || result+=" header?"
  click "$goals" 4
  [[ "$(e2e_row 2)" == "Sorted by goals (descending order)"* ]] && result+=" again" || result+=" again?"
  # The wheel, on every team's players: the fourth entry comes to the top, and back.
  e2e_keys '*'; e2e_settle
  before=$(name_on 8)
  wheel down 40 12
  [ "$(name_on 5)" = "$before" ] && result+=" wheel" || result+=" wheel?"
  wheel up 40 12
  [ "$(name_on 8)" = "$before" ] && result+=" back" || result+=" back?"
  # Anywhere else: the title rows, a cell right of the 80 columns of the screen.
  before=$(e2e_screen)
  click 40 1; click 40 2; click 100 9
  [ "$(e2e_screen)" = "$before" ] && result+=" nothing" || result+=" nothing?"
  # The calendar: the 17th of the month shown (row of its week found on screen).
  e2e_keys S; e2e_wait_for "MON TUE WED"
  local row col
  row=$(e2e_screen | awk 'NR >= 20 && NR <= 25 && / 17 / { print NR; exit }')
  col=$(e2e_row "$row" | awk '{ print index($0, " 17 ") + 2 }')
  click "$col" "$row"
  [[ "$(e2e_row 1)" == *"day, 17. "* ]] && result+=" day" || result+=" day?"
  e2e_keys Escape; e2e_wait_for "players Statistics"
  # A prompt: a report types nothing into it.
  e2e_keys f; e2e_wait_for "Find:"
  click 20 2; e2e_text "Gr"; wheel up 20 2; e2e_settle
  [ "$(e2e_row 2 | sed 's/ *$//')" = "Find: Gr" ] && result+=" prompt" || result+=" prompt?"
  e2e_keys Escape; e2e_settle
  e2e_keys Escape
  expect_status 0
  mouse_is 0 && result+=" off"
  echo "$result"
}

e2e_shell 80 25
wait_pane '#{pane_current_command}' bash
e2e_text "unset HISTFILE"; e2e_keys Enter

expected="on row cell header again wheel back nothing day prompt off"
failed=0
for term in xterm xterm-256color screen screen-256color tmux-256color linux vt100; do
  got=$(mouse_table "$term")
  printf '  %-16s %s\n' "$term" "$got"
  [ "$got" = "$expected" ] || failed=1
done
[ "$failed" = 0 ] || fail "the mouse table differs under some TERM (expected: $expected)"
pass "the mouse table under seven TERMs"

# --- a terminal taller than 25 rows: the rows are where the list shows them ----------------
# Each phase on a server of its own: a new server on the socket of one just ended can meet
# the old one still going away under load.
e2e_end_server "$E2E_SOCKET"
E2E_SOCKET="$E2E_PREFIX-tall"
e2e_start "$LEAGUE" 120 40
e2e_wait_for "players Statistics"
e2e_keys '*'; e2e_settle
mouse_is 1
name=$(name_on 38)
[ -n "$name" ] || fail "120 x 40: no entry on row 38"
click 20 38
[[ "$(e2e_row 3)" == " $name,"* ]] || { e2e_screen >&2; fail "120 x 40: a click on row 38 did not put the cursor on $name"; }
before=$(e2e_screen)
click 100 20
[ "$(e2e_screen)" = "$before" ] || fail "120 x 40: a click right of the 80 columns changed the screen"
# After a resize to 80 x 25 the same clicks land on the rows shown there.
tmx resize-window -t main -x 80 -y 25
e2e_settle
name=$(name_on 20)
click 20 20
[[ "$(e2e_row 3)" == " $name,"* ]] || { e2e_screen >&2; fail "80 x 25 after a resize: a click on row 20 did not put the cursor on $name"; }
e2e_keys Escape
[ "$(e2e_wait_exit)" = 0 ] || fail "120 x 40: the program did not end with status 0"
mouse_is 0
pass "a 120 x 40 pane and a resize to 80 x 25: clicks land on the rows shown"
e2e_end_server "$E2E_SOCKET"
E2E_SOCKET="$E2E_PREFIX-shell"
e2e_shell 80 25
wait_pane '#{pane_current_command}' bash
e2e_text "unset HISTFILE"; e2e_keys Enter

# --- the mouse is off on every way out -----------------------------------------------------
# A start that fails before the screen never turns it on.
run_in_shell "$LEAGUE" TERM=dumb
expect_status 1
mouse_is 0
pass "a failed start leaves the mouse off"

# Ctrl-Z: off while the shell has the terminal, on again after fg.
run_in_shell "$LEAGUE"
e2e_wait_for "players Statistics"
mouse_is 1
e2e_keys C-z
wait_pane '#{pane_current_command}' bash
mouse_is 0
e2e_text "fg"; e2e_keys Enter
e2e_wait_for "players Statistics"
mouse_is 1
e2e_keys Escape
expect_status 0
mouse_is 0
pass "Ctrl-Z and fg: the mouse off and on again"

# Signals that end the program, and a crash.
for sig in TERM HUP INT SEGV; do
  run_in_shell "$LEAGUE"
  e2e_wait_for "players Statistics"
  mouse_is 1
  kill -s "$sig" "$(program_pid)"
  wait_pane '#{pane_current_command}' bash
  mouse_is 0
  pass "SIG$sig: the mouse off"
done

# Nothing of the league was written by any of it.
[ "$(cd "$LEAGUE" && sha256sum -- *)" = "$orig" ] || fail "a game file changed"
pass "no game file changed"

exit 0
