#!/usr/bin/env bash
# Edits a skater's goals on the sample league, saves with X, and finds the new goals and
# the points that follow from them in season.db on disk, with nothing else changed there.
source "$E2E_LIB"

dir="$E2E_TMP/league"
e2e_league "$dir"
cp "$dir/season.db" "$E2E_TMP/season.before"

e2e_start "$dir"
e2e_wait_for " players "
e2e_settle

# The column cursor starts on "position"; goals is four columns to the right.
for _ in 1 2 3 4; do e2e_keys Right; done
e2e_settle
e2e_row 2 | grep -qF "(goals)" || fail "column cursor is not on goals: $(e2e_row 2)"

e2e_keys Enter
e2e_wait_for "(Min 0 Max 999) Goals:"
e2e_keys BSpace BSpace BSpace BSpace
e2e_text 321
e2e_keys Enter
e2e_settle

# The cursor row (screen row 5) shows the new goals and the points that follow at once.
row=$(e2e_row 5)
[ "${row:40:3}" = "321" ] || fail "new goals not shown: '$row'"
shown_points=${row:48:3}
pass "edited goals shown with points $shown_points"

e2e_keys X
e2e_wait_for "Are you sure to save?"
e2e_keys y
e2e_wait_for "Save completed"
e2e_keys Space
e2e_settle
e2e_keys q
status=$(e2e_wait_exit)
[ "$status" = 0 ] || fail "exit status $status"

python3 - "$E2E_TMP/season.before" "$dir/season.db" "$dir/key.db" "$shown_points" <<'EOF' || fail "season.db on disk does not hold the edit"
import struct, sys

before, after, key = (open(p, "rb").read() for p in sys.argv[1:4])
shown_points = int(sys.argv[4])
GOALS, ASSISTS, POINTS = 2, 4, 6

def word(data, at):
    return struct.unpack_from("<h", data, at)[0]

assert len(before) == len(after), "season.db changed its length"
changed = [i for i in range(len(after)) if before[i] != after[i]]
assert changed, "season.db is unchanged"

edited = None
for k in range(0, len(key) - len(key) % 52, 52):
    season = struct.unpack_from("<H", key, k + 44)[0]
    if key[k + 2] != ord("G") and season <= changed[0] < season + 36:
        edited = (k, season)
        break
assert edited, "no skater's statistics record holds the change"
k, s = edited
allowed = set(range(s + GOALS, s + GOALS + 2)) | set(range(s + POINTS, s + POINTS + 2))
assert set(changed) <= allowed, "bytes outside goals and points changed: %r" % changed

goals, assists, points = word(after, s + GOALS), word(after, s + ASSISTS), word(after, s + POINTS)
assert goals == 321, "goals on disk: %d" % goals
assert points == goals + assists, "points %d != %d + %d" % (points, goals, assists)
assert points == shown_points, "points on disk %d, on screen %d" % (points, shown_points)
print("ok: key record %d: goals %d, assists %d, points %d" % (k, goals, assists, points))
EOF
pass "edit saved to season.db"
