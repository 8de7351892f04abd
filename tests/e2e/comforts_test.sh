#!/bin/bash
# Help, find, the status line and undo with the real program in a terminal.
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
cp -r "$league" "$E2E_TMP/pristine"

e2e_start "$league"
e2e_wait_for "players Statistics"
e2e_settle
first=$(e2e_screen)

# F1 and ? over the list, and the list back as it was.
for key in F1 '?'; do
  e2e_keys "$key"
  e2e_wait_for "Keys of the list screen"
  e2e_keys x; e2e_settle
  [ "$(e2e_screen)" = "$first" ] || fail "$key: the list is not as before the help"
done
pass "F1 and ? show the keys and give the list back"

# The status line names the player under the cursor, also after a move.
e2e_row 3 | grep -qE '^ [^ ].*, [A-Z]+, [CDLRG] #[0-9]+' || fail "no player on row 3: $(e2e_row 3)"
e2e_keys Down; e2e_settle
row3=$(e2e_row 3)
[ "$row3" != "$(echo "$first" | sed -n 3p)" ] || fail "row 3 did not follow the cursor"
pass "row 3 names the player under the cursor"

# Find among every team's players; F3 again; a text nobody has.
name=$("$RINKTOOL_EXPORT" --dir "$league" --all --format csv | tail -1 | cut -d, -f4)
e2e_keys '*' f
e2e_wait_for "Find:"
e2e_text "${name,,}"
e2e_keys Enter; e2e_settle
e2e_row 3 | grep -qF " $name, " || fail "find: row 3 shows $(e2e_row 3), not $name"
e2e_screen | sed -n '5,25p' | grep -qF "$name" || fail "find: $name not in the list rows"
e2e_keys f; e2e_wait_for "Find:"
e2e_text "nobody by this name"; e2e_keys Enter
e2e_wait_for "Not found"
e2e_row 3 | grep -qF " $name, " || fail "not found moved the cursor"
e2e_keys F3; e2e_settle
e2e_row 1 | grep -qF "Not found" || fail "F3 did not search the same text again"
e2e_keys Down; e2e_settle
e2e_row 1 | grep -qF "players" || fail "the title did not come back after Not found"
pass "find, F3 and Not found"

# An edit, undone and redone; the unsaved mark follows; the files stay untouched.
e2e_keys Right Enter
e2e_wait_for "Max 255"
e2e_keys BSpace BSpace 7 7 Enter; e2e_settle
e2e_row 3 | grep -qF "#77" || fail "edit: $(e2e_row 3)"
e2e_row 3 | grep -qF "Unsaved changes" || fail "no unsaved mark after the edit"
e2e_keys z; e2e_settle
e2e_row 3 | grep -qF "Undone: edit of jersey number" || fail "undo: $(e2e_row 3)"
e2e_row 3 | grep -qF "Unsaved changes" && fail "unsaved mark after undoing to the loaded state"
e2e_keys Z; e2e_settle
e2e_row 3 | grep -qF "Redone: edit of jersey number" || fail "redo: $(e2e_row 3)"
e2e_row 3 | grep -qF "Unsaved changes" || fail "no unsaved mark after the redo"
pass "undo and redo of an edit, with the unsaved mark"

# Undone back to the start: quitting asks nothing and the files are as they were.
e2e_keys z; e2e_settle
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
for f in key.db att.db season.db teams.db carteams.db; do
  cmp -s "$league/$f" "$E2E_TMP/pristine/$f" || fail "$f changed"
done
pass "undone to the start, q quits without asking"
