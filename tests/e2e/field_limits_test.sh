#!/usr/bin/env bash
# A number never takes more than its stored field holds: the team's games played is a
# byte, so the prompt offers at most 255 and 300 is kept as 255 (not cut to 44).
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
cp "$league/teams.db" "$E2E_TMP/teams.before"

e2e_start "$league"
e2e_wait_for "Sorted by name"
e2e_keys p p
e2e_wait_for " teams "
e2e_settle
e2e_keys Right  # from the name to games played
e2e_settle
e2e_row 2 | grep -qF "(games played)" || fail "column cursor is not on games played: $(e2e_row 2)"
e2e_keys Enter
e2e_wait_for "(Min 0 Max 255) Games played:"
e2e_keys BSpace BSpace BSpace
e2e_text 300
e2e_keys Enter
e2e_settle
row=$(e2e_row 5)
[ "${row:38:3}" = "255" ] || fail "the row shows '${row:38:3}': $row"
e2e_keys X
e2e_wait_for "Are you sure to save?"
e2e_keys y
e2e_wait_for "Save completed"
e2e_keys z
e2e_settle
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"

python3 - "$E2E_TMP/teams.before" "$league/teams.db" <<'PY' || fail "teams.db does not hold 255"
import sys
before, after = (open(p, "rb").read() for p in sys.argv[1:3])
changed = [i for i in range(len(after)) if before[i] != after[i]]
assert len(changed) == 1, f"bytes changed at {changed}"
at = changed[0]
assert at % 744 == 40 and after[at] == 255, f"offset {at} holds {after[at]}"
PY
pass "team games played 300 is held at 255, on the screen and in teams.db"
