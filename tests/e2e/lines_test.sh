#!/usr/bin/env bash
# The line editor and trades on the sample league in a real terminal: a player placed on a
# line is saved into the team's line block in teams.db; a trade in the all-teams list
# swaps the team columns of the two rows.
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
cp "$league/teams.db" "$E2E_TMP/teams.before"
e2e_start "$league"
e2e_wait_for "Sorted by name (ascending order) (position)"

# L opens the editor on the shown team: its name on row 1, its players from row 3.
e2e_keys l
e2e_wait_for "Forward line 1"
e2e_wait_for "Extra attackers"
team=$(e2e_row 1 | sed 's/^ *//; s/ *$//')
[ -n "$team" ] || fail "no team name on row 1"
first=$(e2e_row 3)
position=${first:0:1}
jersey=$((10#$(echo "${first:2:2}" | tr -d ' ')))
e2e_row 13 | grep -Eq '^Players +[0-9]+ Goalies +[0-9]+ Scratches +[0-9]+' \
  || fail "count row: $(e2e_row 13)"
pass "L shows the line editor of $team"

# Space makes the line cursor active (brown), Enter places the first player on forward
# line 1, position 1 (columns 18 to 20 of row 15).
before_cell=$(e2e_row 15 | cut -c18-20)
e2e_keys Space
e2e_settle
e2e_screen -e | sed -n 15p | grep -q $'\e\[[0-9;]*43m' || fail "line cursor not brown"
e2e_keys Enter
e2e_settle
cell=$(e2e_row 15 | cut -c18-20)
placed=$(printf '%2d%s' "$jersey" "$position")
if [ "$before_cell" = "$placed" ]; then expect_cell=" ? "; else expect_cell=$placed; fi
[ "$cell" = "$expect_cell" ] || fail "cell shows '$cell', expected '$expect_cell'"
pass "Enter puts the selected player on the line"

# X asks, y saves; the editor stays open.
e2e_keys X
e2e_wait_for "Are you sure to save?"
e2e_keys y
e2e_wait_for "Save completed"
e2e_keys Space
e2e_wait_for "Forward line 1"
cmp -l "$E2E_TMP/teams.before" "$league/teams.db" > "$E2E_TMP/diff" || true
[ "$(wc -l < "$E2E_TMP/diff")" = 1 ] || { cat "$E2E_TMP/diff" >&2; fail "teams.db: not one byte changed"; }
read -r at _ new < "$E2E_TMP/diff"
at=$((at - 1))
record=$((at / 744))
[ $((at % 744)) = 188 ] || fail "changed byte $at is not line slot 0"
name=$(dd if="$league/teams.db" bs=1 skip=$((record * 744 + 5)) count=21 2>/dev/null | tr -d '\0')
[ "$name" = "$team" ] || fail "changed record $record is '$name', not '$team'"
value=$((8#$new))
if [ "$cell" = " ? " ]; then [ $value = 100 ] || fail "emptied slot holds $value"
else [ $value -le 27 ] || fail "slot holds $value, not a roster slot"; fi
pass "X saved the line block of $team into teams.db"

e2e_keys Escape
e2e_wait_for "Sorted by name (ascending order) (position)"

# All teams: mark the first row with t, go down to the first row of another team, trade.
e2e_keys '*'
e2e_wait_for "players Statistics All"
row_team() { e2e_row "$1" | cut -c5-7; }
row_name() { e2e_row "$1" | cut -c13-37 | sed 's/^ *//; s/ *$//'; }
team_a=$(row_team 5)
name_a=$(row_name 5)
e2e_keys t
other=6
while [ "$(row_team $other)" = "$team_a" ]; do
  other=$((other + 1))
  [ $other -le 25 ] || fail "no row of another team on the first page"
done
team_b=$(row_team $other)
name_b=$(row_name $other)
for _ in $(seq 6 $other); do e2e_keys Down; done
e2e_settle
e2e_row 3 | grep -qF "Trade: $name_a" || fail "row 3 before the trade: $(e2e_row 3)"
e2e_keys T
e2e_wait_for "Trade $name_a ($team_a) for $name_b ($team_b) ?"
e2e_settle  # the question's row 1 can show a moment before the rest of its frame
[ -z "$(e2e_row 3 | tr -d ' ')" ] || fail "row 3 while the trade question asks: '$(e2e_row 3)'"
e2e_keys y
e2e_wait_for "players Statistics All"
e2e_settle
e2e_row 3 | grep -qF "Trade:" && fail "the trade mark stayed after the trade: $(e2e_row 3)"
[ "$(row_name 5)" = "$name_a" ] && [ "$(row_name $other)" = "$name_b" ] || fail "rows moved"
[ "$(row_team 5)" = "$team_b" ] || fail "$name_a still shows $(row_team 5), not $team_b"
[ "$(row_team $other)" = "$team_a" ] || fail "$name_b still shows $(row_team $other), not $team_a"
pass "t and T trade $name_a ($team_a) and $name_b ($team_b)"

# Quit, declining to save the trade: the program ends normally.
e2e_keys q
e2e_wait_for "Do you want to save changes?"
e2e_keys n
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
pass "quits with status 0"
