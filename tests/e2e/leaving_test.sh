#!/usr/bin/env bash
# Leaving with unsaved changes: Esc at "Do you want to save changes?" goes back to the list,
# other keys leave the question standing, and only n or a save that completed ends the
# program. A save on leaving that fails (the folder read-only) reports it and goes back to
# the list with the changes kept; once the folder is writable again, the save on leaving
# writes them and the program ends.
source "$E2E_LIB"

GAMEFILES=(key.db att.db season.db schedule.db teams.db carteams.db season.old teams.old)
sums() { (cd "$1" && sha256sum "${GAMEFILES[@]}"); }
message_row() { e2e_row 1 | sed 's/^ *//; s/ *$//'; }
edit_jersey() {
  e2e_keys Right Enter
  e2e_wait_for "Jersey number:"
  e2e_keys BSpace BSpace 7 7 Enter
  e2e_settle
}
still_running() { [ ! -s "$E2E_TMP/status" ] || fail "the program ended: $1"; }

# --- Esc, other keys, then n ---------------------------------------------------------------
league="$E2E_TMP/league"
e2e_league "$league"
before=$(sums "$league")
e2e_start "$league"
e2e_wait_for "Sorted by name"
edit_jersey
e2e_keys Escape
e2e_wait_for "Do you want to save changes?"
e2e_keys Escape
e2e_settle
e2e_row 2 | grep -q "Sorted by name" || fail "Esc at the question: $(e2e_row 2)"
e2e_screen | grep -q "Do you want to save changes?" && fail "the question stayed after Esc"
still_running "Esc at the question"
e2e_keys q
e2e_wait_for "Do you want to save changes?"
e2e_keys x Enter Space Down
e2e_settle
[ "$(message_row)" = "Do you want to save changes?" ] || fail "other keys: $(message_row)"
still_running "other keys at the question"
e2e_keys n
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status after n"
[ "$(sums "$league")" = "$before" ] || fail "files changed although the answer was n"
pass "Esc at the question goes back to the list, other keys are ignored, n quits without saving"
e2e_next_server

# --- a save on leaving that fails, then one that succeeds -----------------------------------
# The program runs as an unprivileged user, who owns the folder but may not write it.
league="$E2E_TMP/readonly"
e2e_league "$league"
before=$(sums "$league")
chmod 755 "$E2E_TMP"
run_as=()
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$league"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# The lock's file is there already (the league was opened before), so the league is locked
# and not opened read-only; only new files cannot be made.
: > "$league/.rinktool-lock"
chmod 666 "$league/.rinktool-lock"
chmod 555 "$league"
rm -f "$E2E_TMP/status"
tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x 80 -y 25 \
  "cd '$league' && ${run_as[*]} env TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'; echo \$? > '$E2E_TMP/status'; sleep 600"
e2e_wait_for "Sorted by name"
edit_jersey
e2e_keys Escape
e2e_wait_for "Do you want to save changes?"
e2e_keys y
e2e_wait_for "Press any key to continue"
# Only the jersey changed, so key.db is the first file the save must replace.
[ "$(message_row)" = "Couldn't create a file in '$league'" ] || fail "the failed save: $(message_row)"
e2e_keys z
e2e_wait_for "Sorted by name"
still_running "after the failed save"
[ "$(sums "$league")" = "$before" ] || fail "the failed save changed files"
ls -A "$league" | grep -v '^\.rinktool-lock$' | grep -q '^\.' && fail "a temporary file was left behind"
e2e_row 5 | grep -q " 77 " || fail "the edit is gone from the list: $(e2e_row 5)"
# The changes are still unsaved: leaving asks again.
e2e_keys Escape
e2e_wait_for "Do you want to save changes?"
e2e_keys Escape
e2e_wait_for "Sorted by name"
pass "a failed save on leaving goes back to the list with the changes unsaved"

chmod 755 "$league"
e2e_keys Escape
e2e_wait_for "Do you want to save changes?"
e2e_keys y
e2e_wait_for "Save completed"
e2e_keys z
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status after the save on leaving"
[ "$(sums "$league" | grep ' key.db$')" = "$(echo "$before" | grep ' key.db$')" ] && fail "key.db not saved"
for f in schedule.db season.old teams.old; do
  [ "$(sums "$league" | grep " $f\$")" = "$(echo "$before" | grep " $f\$")" ] || fail "$f changed"
done
pass "then a save that succeeds writes the edit and ends the program"
