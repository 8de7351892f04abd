#!/usr/bin/env bash
# W with the real program: it never writes onto the league (under its names in any case,
# through "..", a link to a game file or a link that would create a save set) nor onto the
# editor's own files (the manifest, lock, journal, anything kept in the backup folder by
# any path or link), replaces an existing file only after y and by a new file (another
# league's key.db linked to the name keeps its bytes; a link stays a link), is cancelled by Esc at its prompt (the print command is not
# run), refuses a named pipe at once, and stops a print command that does not end, after
# its time limit or at Esc. After each step every game file holds its old bytes.
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
mkdir "$league/sub"
ln -s key.db "$league/out.txt"     # a link to a game file
ln -s key.07 "$league/new.txt"     # a link that would make save set 07
mkfifo "$league/pipe"
echo "my notes" > "$league/notes.txt"
mkdir -p "$league/.rinktool-backup/b"
echo "kept" > "$league/.rinktool-backup/b/old.txt"
ln -s .rinktool-backup/b/old.txt "$league/kept.txt"
ln "$league/.rinktool-backup/b/old.txt" "$league/hard.txt"
other="$E2E_TMP/other"
e2e_league "$other"
ln "$other/key.db" "$league/otherkey.txt"
chmod 640 "$league/otherkey.txt"
otherkey=$(sha256sum < "$other/key.db")
mkdir "$E2E_TMP/real"
echo "old list" > "$E2E_TMP/real/list.txt"
ln -s "$E2E_TMP/real/list.txt" "$league/tolist.txt"
GAMEFILES=(key.db att.db season.db schedule.db teams.db carteams.db season.old teams.old)
sums() { (cd "$league" && sha256sum "${GAMEFILES[@]}" && ls -A | grep -vx '\.rinktool-lock'); }
before=$(sums)
unchanged() {
  [ "$(sums)" = "$before" ] || { diff <(echo "$before") <(sums) >&2; fail "game files changed: $1"; }
}

# The stand-in print command records that it ran; what it does comes from $mode.
bin="$E2E_TMP/bin"
mkdir -p "$bin"
mode="$E2E_TMP/mode"
cat > "$bin/lpr" <<LPR
#!/bin/sh
echo ran >> '$E2E_TMP/lpr-ran'
case \$(cat '$mode') in
  sleep) sleep 600 & echo \$! > '$E2E_TMP/lpr-child'; wait ;;
  *) cat > '$E2E_TMP/printed' ;;
esac
LPR
chmod 755 "$bin/lpr"
# The stand-in's sleep, should the test stop before the program has ended it.
end_lpr_child() {
  local pid
  pid=$(cat "$E2E_TMP/lpr-child" 2>/dev/null) || return 0
  [ "$(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null)" = "sleep 600 " ] && kill "$pid" 2>/dev/null
  return 0
}
E2E_AT_EXIT+="end_lpr_child;"
echo print > "$mode"

here=$(cd "$league" && pwd -P)  # the confirmation names the full path
PATH="$bin:$PATH" e2e_start "$league"
e2e_wait_for "Sorted by name"
e2e_settle

# output NAME: W, the proposed name replaced by NAME, Enter.
output() {
  e2e_keys w
  e2e_wait_for "Output to: PRN"
  e2e_keys BSpace BSpace BSpace
  e2e_text "$1"
  e2e_keys Enter
}
message_row() { e2e_row 1 | sed 's/^ *//; s/ *$//'; }

for target in key.db KEY.DB sub/../att.db out.txt new.txt; do
  output "$target"
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "'$target' is a game file" ] || fail "W onto $target: $(message_row)"
  e2e_keys z
  e2e_wait_for "Sorted by name"
  unchanged "W onto $target"
done
[ -e "$league/key.07" ] && fail "the link made key.07"
pass "W onto key.db, KEY.DB, sub/../att.db, a link to key.db and a link to a missing key.07 is refused"

for target in .rinktool-save .rinktool-lock .rinktool-journal .rinktool-backup/b/old.txt \
    ../league/.rinktool-backup/b/old.txt .rinktool-backup/b/new.txt kept.txt hard.txt; do
  output "$target"
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "'$target' is one of the editor's own files" ] || fail "W onto $target: $(message_row)"
  e2e_keys z
  e2e_wait_for "Sorted by name"
  unchanged "W onto $target"
done
[ "$(cat "$league/.rinktool-backup/b/old.txt")" = kept ] || fail "the kept file changed"
[ "$(ls -A "$league/.rinktool-backup/b")" = old.txt ] || fail "the backup folder holds $(ls -A "$league/.rinktool-backup/b")"
pass "W onto the manifest, lock, journal and a kept file (by path, ../, a link, a hard link) is refused"

output notes.txt
e2e_wait_for "File 'notes.txt' exists. Overwrite?"
e2e_keys n
e2e_wait_for "Sorted by name"
[ "$(cat "$league/notes.txt")" = "my notes" ] || fail "notes.txt replaced after n"
output notes.txt
e2e_wait_for "File 'notes.txt' exists. Overwrite?"
e2e_keys y
e2e_wait_for "List written to '$here/notes.txt' ("
lines=$(wc -l < "$league/notes.txt")
message_row | grep -qF "($lines lines)" || fail "the confirmation says $(message_row), the file has $lines lines"
e2e_keys Down
e2e_settle
e2e_row 1 | grep -q "players Statistics" || fail "the confirmation outlived the next key: $(e2e_row 1)"
unchanged "W onto notes.txt"
pass "an existing file is replaced only after y ($lines lines), and the confirmation stays until the next key"

output otherkey.txt
e2e_wait_for "File 'otherkey.txt' exists. Overwrite?"
e2e_keys y
e2e_wait_for "List written to '$here/otherkey.txt' ("
e2e_keys Down
e2e_settle
cmp -s "$league/otherkey.txt" "$league/notes.txt" || fail "otherkey.txt does not hold the list"
[ "$(sha256sum < "$other/key.db")" = "$otherkey" ] || fail "the other league's key.db changed"
[ "$(stat -c %a "$league/otherkey.txt")" = 640 ] || fail "mode $(stat -c %a "$league/otherkey.txt")"
output tolist.txt
e2e_wait_for "File 'tolist.txt' exists. Overwrite?"
e2e_keys y
e2e_wait_for "List written to '$here/tolist.txt' ("
e2e_keys Down
e2e_settle
[ -L "$league/tolist.txt" ] || fail "the link was replaced by a file"
cmp -s "$E2E_TMP/real/list.txt" "$league/notes.txt" || fail "the link's target does not hold the list"
unchanged "W onto otherkey.txt and tolist.txt"
pass "a hard link of another league's key.db is replaced (that key.db whole, mode kept); a link's target is replaced"

e2e_keys w
e2e_wait_for "Output to: PRN"
e2e_keys Escape
e2e_settle
e2e_row 1 | grep -q "players Statistics" || fail "after Esc at Output to: $(e2e_row 1)"
sleep 0.5
[ -e "$E2E_TMP/lpr-ran" ] && fail "Esc at Output to ran the print command"
pass "Esc at Output to prints nothing"

output pipe
e2e_wait_for "Press any key to continue"
[ "$(message_row)" = "Couldn't open 'pipe' for writing" ] || fail "W onto a pipe: $(message_row)"
e2e_keys z
e2e_wait_for "Sorted by name"
unchanged "W onto a pipe"
pass "a named pipe is refused without waiting"

e2e_keys w
e2e_wait_for "Output to: PRN"
e2e_keys Enter
e2e_wait_for "List written to 'PRN' ("
[ "$(wc -l < "$E2E_TMP/printed")" = "$lines" ] || fail "the print command got $(wc -l < "$E2E_TMP/printed") lines"
pass "PRN reaches the print command"

# wait_message TEXT SECONDS: waits for TEXT on the screen; prints the seconds it took.
wait_message() {
  local start end
  start=$(date +%s.%N)
  for _ in $(seq 1 $(($2 * 10))); do
    if e2e_screen | grep -qF -- "$1"; then
      end=$(date +%s.%N)
      echo "$start $end" | awk '{printf "%.1f", $2 - $1}'
      return 0
    fi
    sleep 0.1
  done
  e2e_screen >&2
  fail "no '$1' within $2 s"
}
child_gone() {
  local pid
  pid=$(cat "$E2E_TMP/lpr-child")
  for _ in $(seq 1 50); do
    # The process's state, the third field of /proc/PID/stat: gone or a zombie is ended.
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
    case $state in ''|Z) return 0 ;; esac
    sleep 0.1
  done
  fail "the print command's child $pid still runs"
}

echo sleep > "$mode"
rm -f "$E2E_TMP/lpr-child"
e2e_keys w
e2e_wait_for "Output to: PRN"
e2e_keys Enter
e2e_wait_for "Printing (Esc stops)"
took=$(wait_message "Write error on file 'PRN'" 20)
awk -v t="$took" 'BEGIN { exit !(t >= 9 && t <= 13) }' || fail "the time limit took $took s"
child_gone
e2e_keys z
e2e_wait_for "Sorted by name"
pass "a print command that never ends is stopped after ${took} s"

rm -f "$E2E_TMP/lpr-child"
e2e_keys w
e2e_wait_for "Output to: PRN"
e2e_keys Enter
e2e_wait_for "Printing (Esc stops)"
for _ in $(seq 1 50); do [ -s "$E2E_TMP/lpr-child" ] && break; sleep 0.1; done
e2e_keys Escape
took=$(wait_message "Write error on file 'PRN'" 5)
child_gone
e2e_keys z
e2e_wait_for "Sorted by name"
pass "Esc stops it sooner (${took} s)"

unchanged "the session"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
pass "quits with status 0, the league as it was"
