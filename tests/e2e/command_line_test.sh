#!/bin/bash
# The command line's cases that open a league: a folder named, and none (the current one).
source "$E2E_LIB"

e2e_league "$E2E_TMP/L2"
mkdir "$E2E_TMP/elsewhere"

check_opens() {  # what: the league's first screen, then q ends with 0
  e2e_wait_for "players Statistics"
  e2e_row 4 | grep -q "Cnt" || fail "$1: no header line"
  e2e_keys q
  [ "$(e2e_wait_exit)" = 0 ] || fail "$1: exit status"
  e2e_next_server
  pass "$1"
}

e2e_start_args "$E2E_TMP/elsewhere" ../L2
check_opens "rinktool ../L2 opens the league in that folder"

e2e_start_args "$E2E_TMP/L2"
check_opens "rinktool alone opens the current folder"

# A save after a start from another folder writes into the league's folder.
before=$(md5sum < "$E2E_TMP/L2/att.db")
e2e_start_args "$E2E_TMP/elsewhere" "$E2E_TMP/L2"
e2e_wait_for "players Statistics"
e2e_keys O 2 X
e2e_wait_for "Are you sure to save?"
e2e_keys y
e2e_wait_for "Save completed"
e2e_keys Enter
e2e_settle
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit after the save"
[ "$(md5sum < "$E2E_TMP/L2/att.db")" != "$before" ] || fail "att.db of the folder not saved"
[ -z "$(ls "$E2E_TMP/elsewhere")" ] || fail "files written where the program was started"
pass "a save writes into the named folder"
