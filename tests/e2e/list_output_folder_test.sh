#!/usr/bin/env bash
# W started from another folder (rinktool ../league): a relative name lands in the folder
# the program was started in, as rinktool-export --output puts it, with the list's bytes,
# and the confirmation names the full path; the league's files stay refused by a relative
# or a full path; a start folder renamed meanwhile makes the write fail, never land
# elsewhere. PRN with no lpr or lp on PATH says so.
source "$E2E_LIB"

start="$E2E_TMP/start"
league="$E2E_TMP/league"
mkdir "$start"
e2e_league "$league"
sums() { (cd "$league" && sha256sum key.db att.db season.db schedule.db teams.db carteams.db season.old teams.old && ls -A | grep -vx "\.rinktool-lock"); }
before=$(sums)
unchanged() { [ "$(sums)" = "$before" ] || { diff <(echo "$before") <(sums) >&2; fail "the league changed: $1"; }; }

# A PATH with every command of this system but a print command.
bin="$E2E_TMP/bin"
mkdir "$bin"
IFS=: read -ra path_folders <<< "$PATH"
for folder in "${path_folders[@]}"; do
  for command in "$folder"/*; do
    name=${command##*/}
    case $name in lpr|lp) continue ;; esac
    [ -x "$command" ] && [ ! -e "$bin/$name" ] && ln -s "$command" "$bin/$name"
  done
done
PATH="$bin" e2e_start_args "$start" ../league
e2e_wait_for "Sorted by name"
e2e_settle

message_row() { e2e_row 1 | sed 's/^ *//; s/ *$//'; }
# output NAME: W, the proposed name replaced by NAME, Enter.
output() {
  e2e_keys w
  e2e_wait_for "Output to: PRN"
  e2e_keys BSpace BSpace BSpace
  e2e_text "$1"
  e2e_keys Enter
}

output list.txt
e2e_wait_for "List written to '"
[ -f "$start/list.txt" ] || fail "no list.txt in the start folder"
[ -e "$league/list.txt" ] && fail "list.txt was written into the league folder"
lines=$(wc -l < "$start/list.txt")
[ "$(message_row)" = "List written to '$start/list.txt' ($lines lines)" ] || fail "the confirmation: $(message_row)"
"$RINKTOOL_EXPORT" --dir "$league" --output "$start/export.txt"
cmp "$start/list.txt" "$start/export.txt" || fail "W's bytes differ from the export's"
(cd "$start" && "$RINKTOOL_EXPORT" --dir ../league --output export2.txt)
cmp "$start/list.txt" "$start/export2.txt" || fail "the export's relative --output went elsewhere"
e2e_keys Down
unchanged "W list.txt"
pass "a relative name lands in the start folder ($lines lines, the export's bytes), the confirmation names $start/list.txt"

for target in ../league/key.db "$league/teams.old" ../league/.rinktool-lock; do
  output "$target"
  e2e_wait_for "Press any key to continue"
  case $target in
    *lock) expected="'$target' is one of the editor's own files" ;;
    *) expected="'$target' is a game file" ;;
  esac
  [ "$(message_row)" = "$expected" ] || fail "W onto $target: $(message_row)"
  e2e_keys z
  e2e_wait_for "Sorted by name"
  unchanged "W onto $target"
done
pass "the league's files stay refused from the start folder, by relative and full paths"

mv "$start" "$start-renamed"
output after.txt
e2e_wait_for "Press any key to continue"
[ "$(message_row)" = "Couldn't open 'after.txt' for writing" ] || fail "W after the rename: $(message_row)"
[ -e "$start-renamed/after.txt" ] && fail "written into the renamed folder"
[ -e "$league/after.txt" ] && fail "written into the league folder"
e2e_keys z
e2e_wait_for "Sorted by name"
pass "a start folder renamed meanwhile: the write fails, nothing lands elsewhere"

e2e_keys w
e2e_wait_for "Output to: PRN"
e2e_keys Enter
e2e_wait_for "Press any key to continue"
[ "$(message_row)" = "No print command (lpr or lp) found" ] || fail "PRN without lpr: $(message_row)"
e2e_keys z
e2e_wait_for "Sorted by name"
pass "PRN without lpr or lp on PATH says so"

unchanged "the session"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
pass "quits with status 0, the league as it was"
