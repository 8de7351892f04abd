#!/usr/bin/env bash
# Saving and start-up with the real program: what reaches the disk, in which files, and
# what a failed start leaves on the screen.
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
pristine="$E2E_TMP/pristine"
cp -r "$league" "$pristine"
# Save set 3, made from the snapshot so that a rewrite shows; a folder stands in the
# place of carteams.03, so the save stops there.
cp "$league/teams.old" "$league/teams.03"
cp "$league/season.old" "$league/season.03"
cp "$league/key.db" "$league/key.03"
mkdir "$league/carteams.03"

e2e_start "$league"
e2e_wait_for "Sorted by name"
e2e_keys X
e2e_wait_for "Are you sure to save?"
e2e_keys y
e2e_wait_for "Couldn't open 'carteams.03' for writing"
e2e_row 2 | grep -qF "Press any key to continue" || fail "no wait after the failure"
e2e_keys Enter
e2e_settle
# A save is all or nothing: no file of it was written, before the failing one or after.
cmp -s "$league/teams.03" "$league/teams.old" || fail "teams.03 written by a failed save"
cmp -s "$league/season.03" "$league/season.old" || fail "season.03 written by a failed save"
for f in teams.db carteams.db season.db key.db att.db schedule.db season.old teams.old; do
  cmp -s "$league/$f" "$pristine/$f" || fail "$f changed by a save without edits"
done
ls -A "$league" | grep -v '^\.rinktool-lock$' | grep -q '^\.' && fail "a temporary file was left behind"
pass "a failed save names the failing file and writes nothing"

# Nothing was edited, so quitting asks nothing; the credit line is printed at the end.
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status after quitting"
e2e_screen | grep -qF "RINKTOOL" || fail "no credit text"
pass "quit prints the credit text"

# A complete save, with the game files named in upper case as on a DOS disk.
e2e_next_server
rmdir "$league/carteams.03"
for f in key.db att.db teams.db; do mv "$league/$f" "$league/${f^^}"; done
e2e_start "$league"
e2e_wait_for "Sorted by name"
e2e_keys X
e2e_wait_for "Are you sure to save?"
e2e_keys Y
e2e_wait_for "Save completed"
e2e_keys Enter q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status after saving"
[ -e "$league/key.db" ] || [ -e "$league/teams.db" ] && fail "saved to a new lower-case name"
cmp -s "$league/TEAMS.DB" "$pristine/teams.db" || fail "TEAMS.DB changed"
cmp -s "$league/carteams.03" "$pristine/carteams.db" || fail "carteams.03 not written"
cmp -s "$league/season.03" "$pristine/season.db" || fail "season.03 not written"
pass "a complete save writes back to the names found"

# A failed start: the message stays readable and the status is 1.
e2e_next_server
rm "$league/ATT.DB"
e2e_start "$league"
[ "$(e2e_wait_exit)" = 1 ] || fail "exit status of a failed start"
e2e_screen | grep -qF "Couldn't open 'att.db'" || { e2e_screen >&2; fail "no start-up message"; }
pass "a failed start shows its message and ends with status 1"
