# The whole terminal: a 120 x 40 pane shows 36 list rows with the sort column underlined in
# the header, and a resize to 80 x 25 and back keeps the cursor's entry in view.
source "$E2E_LIB"

tmx() { tmux -L "$E2E_SOCKET" "$@"; }
pane() { tmx display-message -p -t main "$1"; }

# The row (1-based) of the cursor line (brown background), or none.
cursor_row() {
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    [ "$n" -ge 5 ] || continue
    if [[ $line == *$'\e[43m'* ]]; then echo "$n"; return 0; fi
  done < <(e2e_screen -e)
  echo none
}
# The list rows that show an entry: rows 5 on that are not blank.
entry_rows() { e2e_screen | sed -n '5,$p' | grep -c '[^ ]' || true; }
# underlined WORD: WORD is drawn underlined in the header row (colours may come between).
underlined() { e2e_screen -e | sed -n 4p | grep -qE $'\e\\[([0-9;]*;)?4m(\e\\[[0-9;]*m)*'"$1"; }

LEAGUE="$E2E_TMP/league"
e2e_league "$LEAGUE"
e2e_start "$LEAGUE" 120 40
e2e_wait_for "Sorted by name"
e2e_keys '*'; e2e_wait_for "All ("; e2e_settle

[ "$(e2e_screen | wc -l)" = 40 ] || fail "the pane does not show 40 rows"
[ "$(entry_rows)" = 36 ] || { e2e_screen >&2; fail "a 40-row pane shows $(entry_rows) list rows, not 36"; }
[ "$(cursor_row)" = 5 ] || fail "the cursor line is on row $(cursor_row), not 5"
# The header's text as on 25 rows; the sort column (name) underlined there and only there.
header=$(e2e_row 4)
[ "${header:0:20}" = "Cnt T   P No Name   " ] || fail "header row changed: $header"
row4=$(e2e_screen -e | sed -n 4p)
underlined Name || fail "the sort column is not underlined: $(cat -v <<<"$row4")"
[ "$(grep -oE $'\e\\[([0-9;]*;)?4m' <<<"$row4" | wc -l)" = 1 ] || fail "more than one run underlined: $(cat -v <<<"$row4")"
e2e_keys '>'; e2e_wait_for "Sorted by games played"; e2e_settle
row4=$(e2e_screen -e | sed -n 4p)
underlined GP || fail "after > games played is not underlined: $(cat -v <<<"$row4")"
underlined Name && fail "name still underlined after >"
e2e_keys '<'; e2e_wait_for "Sorted by name"; e2e_settle
pass "a 120 x 40 pane shows 36 list rows, the sort column underlined"

# Far down the list, then smaller and back: the cursor stays on its entry, in view.
for i in $(seq 1 50); do e2e_keys Down; done
e2e_settle
row=$(cursor_row)
[ "$row" != none ] || fail "no cursor line after 50 Downs"
entry=$(e2e_row "$row")
tmx resize-window -t main -x 80 -y 25
e2e_settle
[ "$(e2e_screen | wc -l)" = 25 ] || fail "the pane does not show 25 rows"
row=$(cursor_row)
[ "$row" != none ] || { e2e_screen >&2; fail "80 x 25: the cursor line is out of view"; }
[ "$(e2e_row "$row")" = "${entry:0:80}" ] || fail "80 x 25: the cursor line shows $(e2e_row "$row"), not $entry"
[ "$(entry_rows)" = 21 ] || fail "80 x 25 shows $(entry_rows) list rows, not 21"
e2e_row 1 | grep -q "players" || fail "80 x 25: the title row is not at the top"
tmx resize-window -t main -x 120 -y 40
e2e_settle
row=$(cursor_row)
[ "$row" != none ] || fail "back to 120 x 40: the cursor line is out of view"
[ "$(e2e_row "$row")" = "$entry" ] || fail "back to 120 x 40: the cursor line shows $(e2e_row "$row"), not $entry"
[ "$(entry_rows)" = 36 ] || fail "back to 120 x 40: $(entry_rows) list rows, not 36"
pass "a resize to 80 x 25 and back keeps the cursor's entry in view"

# The help window follows a resize as well: opened on 40 rows (one column of keys), the pane
# made 80 x 25 shows it laid out again, whole, in two columns over the list (it stayed cut
# at the 25th row, its closing line out of view, until a key closed it).
e2e_keys F1; e2e_wait_for "any key closes"; e2e_settle
e2e_screen | grep -q "PgUp, PgDn.*play-offs or season" && fail "40 rows: the help is already in two columns"
tmx resize-window -t main -x 80 -y 25
e2e_wait_for "any key closes"; e2e_settle
e2e_screen | grep -q "┌.* Keys of the list screen .*┐" || { e2e_screen >&2; fail "80 x 25: the help's top is out of view"; }
e2e_screen | grep -q "PgUp, PgDn.*play-offs or season" || { e2e_screen >&2; fail "80 x 25: the help is not laid out again"; }
e2e_row 3 | grep -q "$(sed 's/^ *[0-9]* [A-Z]* [A-Z] [0-9]* \(.*[a-z]\) .*/\1/' <<<"$entry")" ||
  fail "80 x 25: the status row under the help is '$(e2e_row 3)'"
e2e_keys x; e2e_wait_for "Cnt T   P No Name"; e2e_settle
e2e_screen | grep -q "any key closes" && fail "a key did not close the help after the resize"
[ "$(e2e_row "$(cursor_row)")" = "${entry:0:80}" ] || fail "after the help: the cursor left its entry"
tmx resize-window -t main -x 120 -y 40
e2e_settle
[ "$(entry_rows)" = 36 ] || fail "after the help, back to 120 x 40: $(entry_rows) list rows, not 36"
pass "the help window is laid out again after a resize"

# M: 25 rows on the tall pane, kept through a resize; M again: the pane's height.
e2e_keys m; e2e_settle
[ "$(entry_rows)" = 21 ] || fail "M on 40 rows: $(entry_rows) list rows, not 21"
[ "$(e2e_row "$(cursor_row)")" = "$entry" ] || fail "M: the cursor left its entry"
tmx resize-window -t main -x 120 -y 45
e2e_settle
[ "$(entry_rows)" = 21 ] || fail "25 rows chosen: a resize changed them to $(entry_rows)"
e2e_keys m; e2e_settle
[ "$(entry_rows)" = 41 ] || fail "M again on 45 rows: $(entry_rows) list rows, not 41"
[ "$(e2e_row "$(cursor_row)")" = "$entry" ] || fail "M again: the cursor left its entry"
pass "M switches 25 rows and the pane's height, kept through a resize"

e2e_keys Escape
[ "$(e2e_wait_exit)" = 0 ] || fail "Esc did not end the program with status 0"

# NO_COLOR: the mark is the same underline.
tmx kill-session -t main
rm -f "$E2E_TMP/status"
tmx -f /dev/null new-session -d -s main -x 100 -y 30 \
  "cd '$LEAGUE' && NO_COLOR=1 TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'; echo \$? > '$E2E_TMP/status'; sleep 600"
e2e_wait_for "Sorted by name"
e2e_keys '*'; e2e_wait_for "All ("; e2e_settle
[ "$(entry_rows)" = 26 ] || fail "NO_COLOR, 30 rows: $(entry_rows) list rows, not 26"
underlined Name || fail "NO_COLOR: the sort column is not underlined: $(e2e_screen -e | sed -n 4p | cat -v)"
e2e_keys Escape
[ "$(e2e_wait_exit)" = 0 ] || fail "Esc did not end the program with status 0"
pass "NO_COLOR: the sort column underlined"
exit 0
