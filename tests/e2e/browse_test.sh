#!/usr/bin/env bash
# Browsing the sample league in a real terminal: start, move, switch kind and page, write a
# list with W and compare the file with the rows the screen showed.
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
e2e_start "$league"
e2e_wait_for "Sorted by name (ascending order) (position)"
e2e_row 1 | grep -q "players Statistics " || fail "title line 1: $(e2e_row 1)"
e2e_row 4 | grep -q "^Cnt T   P No Name" || fail "header line: $(e2e_row 4)"
pass "opens on the skaters, statistics page, by name"

# Down twice and the cursor line (brown background) is on the third row.
e2e_keys Down Down
e2e_settle
e2e_screen -e | sed -n 7p | grep -q $'\e\[[0-9;]*43m' || fail "cursor line not on row 7"
pass "arrow keys move the cursor line"

# P to the goalies, O to their ratings page.
e2e_keys p
e2e_wait_for "goalies Statistics "
e2e_keys o
e2e_wait_for "goalies Ratings "
e2e_row 4 | grep -q "HND GLE GRI" || fail "goalie ratings header: $(e2e_row 4)"
pass "P and O switch kind and page"

# Back to the skaters' statistics, then W into a file.
e2e_keys p p
e2e_wait_for "players Statistics "
shown=$(e2e_screen | sed -n '4,25p' | sed 's/ *$//' | grep -v '^$')
e2e_keys w
e2e_wait_for "Output to: PRN"
e2e_keys BSpace BSpace BSpace
e2e_text "$E2E_TMP/list.txt"
e2e_keys Enter
e2e_settle
[ -s "$E2E_TMP/list.txt" ] || fail "W wrote no file"
written=$(sed 's/ *$//' "$E2E_TMP/list.txt")
[ "$shown" = "$(printf '%s\n' "$written" | head -n "$(printf '%s\n' "$shown" | wc -l)")" ] \
  || { diff <(echo "$shown") <(echo "$written") >&2; fail "file differs from the screen"; }
[ "$(grep -c $'\r' "$E2E_TMP/list.txt")" = 0 ] || fail "carriage returns in the list"
pass "W writes the rows the screen shows"

e2e_keys Escape
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
pass "Esc quits with status 0"
