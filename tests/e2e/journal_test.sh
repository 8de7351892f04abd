#!/usr/bin/env bash
# The recovery journal through the real program: a run of mixed edits ended without a save
# (SIGKILL, SIGHUP, SIGTERM, its tmux pane closed) after 1, 5 and 50 edits; the next start
# asks, y restores the tables byte for byte as a twin run that saved them, and z steps back
# through every restored change. n leaves the files as they were and keeps the journal in
# the backup folder; a journal on files the game rewrote meanwhile is kept, not applied; a
# planted journal (a link, another user's) is named and left alone; the import refuses
# while a journal waits.
source "$(dirname "$0")/save_lib.sh"

IMPORT="$(dirname "$RINKTOOL")/rinktool-import"
EDITS=(ratings bulk trade line undo redo)

# One edit of each kind in turn, typed ahead where the program reads keys in order; an Esc
# is left alone for a moment, since a key right behind it would make it an Alt.
edit() {
  case $1 in
    ratings) e2e_keys 4 ;;
    bulk) e2e_keys 2 ;;
    trade) e2e_keys t Down T y ;;
    line) e2e_keys l Enter; e2e_settle; e2e_keys Escape; e2e_wait_for "Sorted by"; e2e_settle ;;
    undo) e2e_keys z ;;
    redo) e2e_keys Z ;;
  esac
}
edits() {
  local n=$1 i
  e2e_keys o  # the Ratings page
  for ((i = 0; i < n; i++)); do edit "${EDITS[i % ${#EDITS[@]}]}"; done
  e2e_settle
}

the_files_of() { local d=$1 name; for name in "${ORDER[@]}"; do cat "$d/$name"; done | md5sum; }

# twin N: the edits saved instead; the league it leaves is $RUNS/twin-N.
twin() {
  local n=$1 dir
  dir=$(new_league "twin-$n")
  start_session "$dir"
  edits "$n"
  [ "$(save)" = "Save completed" ] || fail "twin $n: the save"
  e2e_keys z
  quit_session no
  [ ! -e "$dir/.rinktool-journal" ] || fail "twin $n: a completed save left the journal"
  [ "$(the_files_of "$dir")" != "$(the_files_of "$base")" ] || fail "twin $n: the edits changed nothing"
  no_sanitizer_report "$dir"
}

# end_run HOW: the run ends without a save; waits until the process is gone.
end_run() {
  local dir=$1 how=$2 pid i
  pid=$(cat "$dir.pid")
  case $how in
    kill) kill -KILL "$pid" ;;
    hup) kill -HUP "$pid" ;;
    term) kill -TERM "$pid" ;;
    pane) tmux -L "$E2E_SOCKET" kill-pane -t main ;;
  esac
  for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "$how did not end the program"
}

# changes_asked: N of the question's "(N changes)".
changes_asked() { e2e_row 2 | sed -nE 's/.*\(([0-9]+) changes?\).*/\1/p'; }

# killed N HOW: the edits, the run ended; restart, y, z through them all, Z back, save:
# the files equal the twin's.
killed() {
  local n=$1 how=$2 dir asked i
  dir=$(new_league "$how-$n")
  (
    start_session "$dir"
    edits "$n"
    [ -s "$dir/.rinktool-journal" ] || fail "$how $n: no journal before the end"
    end_run "$dir" "$how"
  ) || exit 1
  for name in "${ORDER[@]}"; do cmp -s "$dir/$name" "$base/$name" || fail "$how $n: $name changed before a save"; done
  (
    SESSION=restart start_session "$dir"
    e2e_wait_for "Unsaved changes of a run that ended at"
    asked=$(changes_asked)
    [ -n "$asked" ] && [ "$asked" -ge 1 ] || fail "$how $n: the question: $(e2e_row 1) / $(e2e_row 2)"
    e2e_keys y
    e2e_wait_for "restored, unsaved until saved"
    message_row | grep -q "^$asked changes\? restored" || fail "$how $n: $(message_row)"
    e2e_screen | grep -q "Unsaved changes" || fail "$how $n: no unsaved mark after the restore"
    for ((i = 0; i < asked; i++)); do
      e2e_keys z
      e2e_settle
      e2e_row 3 | grep -q "^ *Undone: " || fail "$how $n: undo $((i + 1)) of $asked: $(e2e_row 3)"
    done
    e2e_keys z
    e2e_wait_for "Nothing to undo"
    for ((i = 0; i < asked; i++)); do e2e_keys Z; done
    e2e_settle
    [ "$(save)" = "Save completed" ] || fail "$how $n: the save after the restore"
    e2e_keys z
    quit_session no
    no_sanitizer_report "$dir"
    echo "$how $n: $asked changes restored" > "$RUNS/$how-$n.result"
  ) || exit 1
  [ "$(the_files_of "$dir")" = "$(the_files_of "$RUNS/twin-$n")" ] || fail "$how $n: the files differ from the twin's"
  [ ! -e "$dir/.rinktool-journal" ] || fail "$how $n: the save left the journal"
}

for n in 1 5 50; do spawn "twin-$n" twin "$n"; done
wait
for n in 1 5 50; do [ -e "$results/twin-$n.ok" ] || { cat "$results/twin-$n.out" >&2; fail "twin $n"; }; done
for n in 1 5 50; do
  for how in kill hup term pane; do spawn "$how-$n" killed "$n" "$how"; done
done
wait
for n in 1 5 50; do
  for how in kill hup term pane; do
    [ -e "$results/$how-$n.ok" ] || { cat "$results/$how-$n.out" >&2; fail "$how after $n edits"; }
    cat "$RUNS/$how-$n.result"
  done
done
pass "killed, hung up, terminated and closed after 1, 5 and 50 edits: restored as the twin saved them"

# A journal left by a killed run, for the cases below.
journal_left() {
  local dir
  dir=$(new_league "$1")
  (
    start_session "$dir"
    edits 5
    end_run "$dir" kill
  ) || exit 1
  echo "$dir"
}

# n: the files stay as they were; the journal goes into the backup folder, whole.
dir=$(journal_left declined)
cp "$dir/.rinktool-journal" "$E2E_TMP/declined.journal"
(
  SESSION=restart start_session "$dir"
  e2e_wait_for "Restore them?"
  e2e_keys n
  e2e_wait_for "The unsaved changes were not restored"
  e2e_row 2 | grep -q "the journal is kept in '.rinktool-backup/" || fail "declined: row 2: $(e2e_row 2)"
  e2e_keys q
  [ "$(e2e_wait_exit)" = 0 ] || fail "declined: the exit status"
) || exit 1
for name in "${ORDER[@]}"; do cmp -s "$dir/$name" "$base/$name" || fail "declined: $name changed"; done
[ ! -e "$dir/.rinktool-journal" ] || fail "declined: the journal stayed"
cmp -s "$E2E_TMP/declined.journal" "$dir"/.rinktool-backup/*/.rinktool-journal || fail "declined: the journal kept is not the one found"
pass "n leaves the files and keeps the journal in the backup folder"

# Esc: the program ends and nothing is touched.
dir=$(journal_left escaped)
before=$(cd "$dir" && find . -printf '%p %s %T@\n' | sort | md5sum)
(
  SESSION=restart start_session "$dir"
  e2e_wait_for "Restore them?"
  e2e_keys Escape
  [ "$(e2e_wait_exit)" = 0 ] || fail "Esc: the exit status"
) || exit 1
[ "$(cd "$dir" && find . -printf '%p %s %T@\n' | sort | md5sum)" = "$before" ] || fail "Esc touched the folder"
pass "Esc at the question ends the program touching nothing"

# The game rewrites season.db between the end and the restart: not applied, said, kept.
dir=$(journal_left stale)
cp "$dir/.rinktool-journal" "$E2E_TMP/stale.journal"
printf '\x01' | dd of="$dir/season.db" bs=1 seek=100 conv=notrunc 2>/dev/null
cp "$dir/season.db" "$E2E_TMP/stale.season"
(
  SESSION=restart start_session "$dir"
  e2e_wait_for "Not restored: 'season.db' changed after the run that ended at"
  e2e_row 2 | grep -q "the journal is kept in '.rinktool-backup/" || fail "stale: row 2: $(e2e_row 2)"
  e2e_screen | grep -q "Restore them?" && fail "stale: asked"
  e2e_keys q
  e2e_settle
  e2e_keys n
  [ "$(e2e_wait_exit)" = 0 ] || fail "stale: the exit status"
) || exit 1
cmp -s "$dir/season.db" "$E2E_TMP/stale.season" || fail "stale: season.db is not what the game wrote"
cmp -s "$E2E_TMP/stale.journal" "$dir"/.rinktool-backup/*/.rinktool-journal || fail "stale: the journal was not kept"
pass "a journal on files changed since is not applied, said and kept"

# A torn last record (a crash while it was written): every whole record before it.
dir=$(journal_left torn)
size=$(stat -c %s "$dir/.rinktool-journal")
truncate -s $((size - 3)) "$dir/.rinktool-journal"
(
  SESSION=restart start_session "$dir"
  e2e_wait_for "Restore them?"
  [ "$(changes_asked)" = 4 ] || fail "torn: asked for $(changes_asked) changes"
  e2e_keys y
  e2e_wait_for "4 changes restored"
  e2e_keys q
  e2e_settle
  e2e_keys n
  [ "$(e2e_wait_exit)" = 0 ] || fail "torn: the exit status"
) || exit 1
pass "a torn last record: the four whole records before it are restored"

# Planted: a link to a file elsewhere, and a journal of another user's: named, not acted on,
# and this run's edits are not journaled over them.
for planted in link other; do
  dir=$(new_league "planted-$planted")
  cp "$E2E_TMP/declined.journal" "$E2E_TMP/$planted.target"
  if [ "$planted" = link ]; then
    ln -s "$E2E_TMP/$planted.target" "$dir/.rinktool-journal"
  else
    cp "$E2E_TMP/declined.journal" "$dir/.rinktool-journal"
    chown 65534:65534 "$dir/.rinktool-journal"
  fi
  (
    start_session "$dir"
    e2e_wait_for "rinktool-journal' is a link or another user's: it is not acted on"
    edits 3
    e2e_keys q
    e2e_settle
    e2e_keys n
    [ "$(e2e_wait_exit)" = 0 ] || fail "planted $planted: the exit status"
  ) || exit 1
  cmp -s "$E2E_TMP/declined.journal" "$E2E_TMP/$planted.target" || fail "planted $planted: the link's target changed"
  if [ "$planted" = link ]; then
    [ -L "$dir/.rinktool-journal" ] || fail "planted link: the link is gone"
  else
    cmp -s "$E2E_TMP/declined.journal" "$dir/.rinktool-journal" || fail "planted other: the journal changed"
  fi
  [ ! -e "$dir/.rinktool-backup" ] || fail "planted $planted: moved into the backup folder"
done
pass "a planted link and another user's journal are named and left alone"

# The import refuses while a journal waits; the files stay as they were.
dir=$(journal_left import)
"$RINKTOOL_EXPORT" --dir "$dir" > "$E2E_TMP/players.csv" 2>"$E2E_TMP/export.err"
grep -q "unsaved edits of the editor in a journal" "$E2E_TMP/export.err" || fail "export: no note: $(cat "$E2E_TMP/export.err")"
status=0
"$IMPORT" --dir "$dir" --apply "$E2E_TMP/players.csv" > "$E2E_TMP/import.out" 2> "$E2E_TMP/import.err" || status=$?
[ "$status" != 0 ] || fail "the import applied beneath a journal"
grep -q "unsaved edits of the editor are waiting" "$E2E_TMP/import.err" || fail "import: $(cat "$E2E_TMP/import.err")"
for name in "${ORDER[@]}"; do cmp -s "$dir/$name" "$base/$name" || fail "import: $name changed"; done
pass "the import refuses while a journal waits, and the export says so"

# Keys that arrive in one read are journaled together: twenty ratings keys (down, up, ...,
# each a change) sent at once cost a flush or two, the same keys sent one by one a flush each.
dir=$(new_league batched)
(
  start_session "$dir"
  e2e_keys o
  e2e_settle
  attach_strace "$dir" "$dir.strace" -e trace=fsync,fdatasync
  e2e_text "34343434343434343434"
  e2e_settle
  detach_strace
  together=$(grep -cE '^[0-9]+ +f(data)?sync\(' "$dir.strace" || true)
  attach_strace "$dir" "$dir.strace2" -e trace=fsync,fdatasync
  for i in $(seq 1 10); do e2e_keys 3; e2e_settle; e2e_keys 4; e2e_settle; done
  detach_strace
  apart=$(grep -cE '^[0-9]+ +f(data)?sync\(' "$dir.strace2" || true)
  [ "$together" -ge 1 ] && [ "$together" -le 3 ] || fail "twenty keys at once: $together flushes"
  [ "$apart" -ge 20 ] || fail "twenty keys one by one: $apart flushes"
  echo "flushes: $together for twenty keys at once, $apart for twenty one by one"
  e2e_keys q
  e2e_settle
  e2e_keys n
  [ "$(e2e_wait_exit)" = 0 ] || fail "batched: the exit status"
) || exit 1
pass "keys that arrive together are journaled together, a flush or two for twenty"
