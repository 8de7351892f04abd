# What reaches the program besides typed keys: pastes (bracketed), letters beyond ASCII,
# terminals that cannot show the screen, closed standard streams, and a message shown
# while slow work runs.
source "$E2E_LIB"

tmx() { tmux -L "$E2E_SOCKET" "$@"; }
league="$E2E_TMP/league"
e2e_league "$league"
same_files() { diff -r "$E2E_TMP/original" "$1" >/dev/null || fail "$2: a game file was written"; }
cp -r "$league" "$E2E_TMP/original"

# paste TEXT: a bracketed paste into the pane, as a terminal sends it on Ctrl+Shift+V.
paste() {
  tmx set-buffer -b p -- "$1"
  tmx paste-buffer -p -d -b p -t main
}
ended() { [ -s "$E2E_TMP/status" ]; }
# Each run below gets a tmux server of its own (e2e_next_server).

e2e_start "$league"
e2e_wait_for "players Statistics"

# On the list a paste is dropped whole: "Xy" would save and quit, "q" would quit.
before=$(e2e_screen)
paste $'Xy\nq1O'
sleep 0.4
ended && fail "a paste on the list ended the program"
[ "$(e2e_screen)" = "$before" ] || { e2e_screen >&2; fail "a paste on the list acted"; }
pass "a paste on the list is ignored"

# At a number prompt (games played) a paste gives its digits; its line break is no Enter.
e2e_keys Right Right Right Enter
e2e_wait_for "(Min "
paste $'12\n3'
sleep 0.3
e2e_row 2 | grep -qE ': [0-9]*123 *$' || { e2e_screen >&2; fail "the pasted digits are not in the number"; }
e2e_keys Escape
e2e_settle

# At a text prompt (the first name) the printable part of a paste is typed, letters beyond
# ASCII included; Esc in the paste does not end the prompt.
e2e_keys Left Enter
e2e_wait_for "First name:"
e2e_keys BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
paste $'J\xc3\xb6r\x1bg\r\n'
sleep 0.3
e2e_row 2 | grep -qF "First name: Jörg" || { e2e_screen >&2; fail "paste at a text prompt: $(e2e_row 2)"; }
# Typed letters beyond ASCII: é stored as its code page 437 byte, shown back as typed;
# one code page 437 lacks (€) is ignored.
e2e_text "é€"
sleep 0.3
e2e_row 2 | grep -qF "First name: Jörgé" || { e2e_screen >&2; fail "typed é: $(e2e_row 2)"; }
e2e_keys Enter
e2e_wait_for "Last name:"
e2e_keys Enter
e2e_settle
e2e_keys X
e2e_wait_for "Are you sure to save?"
e2e_keys y
e2e_wait_for "Save completed"
e2e_keys Space
e2e_settle
python3 - "$league" <<'EOF' || fail "the name was not stored in code page 437"
import sys, pathlib
data = pathlib.Path(sys.argv[1], "key.db").read_bytes()
sys.exit(0 if b"J\x94rg\x82\x00" in data else 1)
EOF
pass "paste and letters beyond ASCII at the prompts"

# A paste at a question is no answer.
e2e_keys Enter
e2e_wait_for "First name:"
e2e_keys Escape
e2e_wait_for "Last name:"
e2e_keys a Enter
e2e_settle
e2e_keys Escape
e2e_wait_for "Do you want to save changes?"
paste "y"
sleep 0.3
ended && fail "a paste answered the quit question"
e2e_screen | grep -qF "Do you want to save changes?" || fail "the question went away after a paste"
e2e_keys n
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status after n"
pass "a paste does not answer a question"
e2e_next_server

# A terminal that cannot place the cursor or clear the screen is refused, with status 1.
terminfo="$E2E_TMP/terminfo"
mkdir -p "$terminfo"
printf 'nocup|a terminal without cursor addressing,\n\tcols#80, lines#25, clear=\\E[H\\E[J,\n' > "$E2E_TMP/nocup.src"
tic -x -o "$terminfo" "$E2E_TMP/nocup.src" 2>/dev/null
for term in dumb nocup; do
  rm -f "$E2E_TMP/status" "$E2E_TMP/err"
  tmx -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$league' && env TERMINFO='$terminfo' TERM=$term ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL' 2>'$E2E_TMP/err'; echo \$? > '$E2E_TMP/status'; sleep 600"
  [ "$(e2e_wait_exit)" = 1 ] || fail "TERM=$term: exit status is not 1"
  grep -qF "terminal type '$term'" "$E2E_TMP/err" || fail "TERM=$term: message is $(cat "$E2E_TMP/err")"
  [ "$(wc -l < "$E2E_TMP/err")" = 1 ] || fail "TERM=$term: more than one line on standard error"
  e2e_next_server
done
pass "TERM=dumb and a terminal without cup are refused"

# Started with standard error closed, the program gives that number to /dev/null, never
# to a game file (which would then receive the diagnostics).
tmx -f /dev/null new-session -d -s main -x 80 -y 25 \
  "cd '$league' && exec env TERM=xterm ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL' 2>&-"
e2e_wait_for "players Statistics"
pid=$(tmx display-message -p -t main '#{pane_pid}')
[ "$(readlink "/proc/$pid/fd/2")" = /dev/null ] || fail "descriptor 2 is $(readlink "/proc/$pid/fd/2")"
e2e_next_server
# With standard input closed there is no terminal to read: one line and status 1.
set +e
out=$(cd "$league" && TERM=xterm ASAN_OPTIONS=detect_leaks=0 "$RINKTOOL" 0<&- 2>&1)
status=$?
set -e
[ "$status" = 1 ] || fail "closed standard input: status $status"
grep -qF "needs a terminal" <<<"$out" || fail "closed standard input: $out"
pass "closed standard streams are given to /dev/null"

# "Writing '%s'" is on the screen while the save runs (each fsync held for a moment).
if strace -o /dev/null -e inject=fsync:delay_enter=1 true 2>/dev/null; then
  rm -f "$E2E_TMP/status"
  tmx -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$league' && TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=300000 '$RINKTOOL'; echo \$? > '$E2E_TMP/status'; sleep 600"
  e2e_wait_for "players Statistics"
  # A jersey number changed, so that the save has a file to write.
  e2e_keys Right Enter BSpace BSpace 7 7 Enter
  e2e_settle
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  e2e_keys y
  e2e_wait_for "Writing '"
  pass "the save's message is shown while it writes"
  e2e_wait_for "Save completed"
  e2e_keys Space Escape
  e2e_wait_exit >/dev/null
  e2e_next_server
else
  echo "skip: strace cannot delay system calls here"
fi
