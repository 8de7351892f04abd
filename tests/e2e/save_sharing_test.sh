#!/usr/bin/env bash
# A league shared: two copies of the editor on one folder (the second is read-only and
# writes nothing; the lock survives the first one's save, and one left by a killed copy
# does not block), a file rewritten by another program before the save (answered n, then
# y), a save by an unprivileged member of the folder's group (the group and the mode stay),
# a save-set link planted by another user (refused), and the backups of eleven runs (the
# first holds exactly the old files; the eleventh run's save drops the oldest folder).
source "$(dirname "$0")/save_lib.sh"

clean_save

# all_files DIR STATE [NAME=STATE...]: every saved file is in STATE, except those named.
all_files() {
  local dir=$1 want=$2 name expected; shift 2
  declare -A except=()
  local pair
  for pair in "$@"; do except[${pair%%=*}]=${pair#*=}; done
  for name in "${ORDER[@]}"; do
    expected=${except[$name]:-$want}
    [ "$(state_of "$dir" "$name")" = "$expected" ] || fail "$name is $(state_of "$dir" "$name"), not $expected"
  done
}

READONLY_TEXT="Read-only: another copy of the program has this league open"

run_two_copies() {
  local dir
  dir=$(new_league two-copies)
  SESSION=first start_session "$dir"
  local s1=$E2E_SOCKET t1=$E2E_TMP
  SESSION=second start_session "$dir"
  local s2=$E2E_SOCKET t2=$E2E_TMP
  on() { E2E_SOCKET=$1; E2E_TMP=$2; }

  # The second copy says so at the start and at X; it takes no edit, so it quits unasked
  # and writes nothing.
  on "$s2" "$t2"
  [ "$(message_row)" = "$READONLY_TEXT" ] || fail "the second copy's row 1: $(message_row)"
  edit_everything
  e2e_row 3 | grep -qF "Unsaved changes" && fail "the second copy took an edit: $(e2e_row 3)"
  e2e_keys X
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "$READONLY_TEXT" ] || fail "X in the second copy: $(message_row)"
  e2e_keys z
  e2e_settle
  e2e_keys q
  [ "$(e2e_wait_exit)" = 0 ] || fail "the second copy's exit status"
  all_files "$dir" old
  [ ! -e "$dir/.rinktool-backup" ] || fail "the read-only copy made a backup"

  # The first copy saves as usual, and still holds the league afterwards.
  on "$s1" "$t1"
  e2e_screen | grep -qF "Read-only" && fail "the first copy is read-only"
  edit_everything
  [ "$(save)" = "Save completed" ] || fail "the first copy's save: $(message_row)"
  e2e_keys z
  all_files "$dir" new
  SESSION=third start_session "$dir"
  [ "$(message_row)" = "$READONLY_TEXT" ] || fail "a copy started after the first one's save: $(message_row)"
  e2e_keys q
  e2e_wait_exit >/dev/null
  on "$s1" "$t1"
  quit_session no

  # A copy killed with SIGKILL leaves nothing that blocks the next one.
  SESSION=killed start_session "$dir"
  kill -KILL "$(cat "$dir.pid")"
  e2e_wait_exit >/dev/null
  SESSION=after start_session "$dir"
  e2e_screen | grep -qF "Read-only" && fail "a killed copy's lock blocked the next start"
  e2e_keys q
  e2e_wait_exit >/dev/null
  no_sanitizer_report "$dir"
  echo "second copy read-only, nothing written; lock kept across a save; none after kill -9" > "$dir.states"
}

# Another program rewrites season.db while the editor runs: n keeps everything as it is on
# disk, y overwrites it with the editor's tables.
run_rewritten() {
  local dir
  dir=$(new_league rewritten)
  start_session "$dir"
  edit_everything
  printf '\x7f' | dd of="$dir/season.db" bs=1 seek=40 conv=notrunc 2>/dev/null
  cp "$dir/season.db" "$dir.game"
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  e2e_keys y
  e2e_wait_for "'season.db' was changed by another program. Overwrite?"
  e2e_keys n
  e2e_settle
  all_files "$dir" old season.db=other
  cmp -s "$dir/season.db" "$dir.game" || fail "n changed season.db"
  e2e_screen | grep -qF "Save completed" && fail "n reported a save"
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  e2e_keys y
  e2e_wait_for "'season.db' was changed by another program. Overwrite?"
  e2e_keys y
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "Save completed" ] || fail "y: $(message_row)"
  e2e_keys z
  all_files "$dir" new
  quit_session no
  no_sanitizer_report "$dir"
  echo "n: nothing written; y: all new" > "$dir.states"
}

# An unprivileged member of the folder's group saves: every file keeps group and mode.
GROUP=4242
run_group_shared() {
  local dir
  dir=$(new_league group-shared)
  if [ "$(id -u)" != 0 ]; then
    echo "skipped: giving the league to other users needs root" > "$dir.states"
    return 0
  fi
  chown -R 65533:$GROUP "$dir"
  chmod 775 "$dir"  # shared by its group, without set-group-id (which would hide the fault)
  chmod 664 "$dir"/*
  if ! setpriv --reuid=65534 --regid=65534 --groups=$GROUP true 2>/dev/null; then
    echo "skipped: setpriv cannot take an unprivileged user into group $GROUP" > "$dir.states"
    return 0
  fi
  start_session "$dir" setpriv --reuid=65534 --regid=65534 --groups=$GROUP
  edit_everything
  [ "$(save)" = "Save completed" ] || fail "the group member's save: $(message_row)"
  e2e_keys z
  quit_session no
  all_files "$dir" new
  local name
  for name in "${ORDER[@]}"; do
    [ "$(stat -c '%g %a' "$dir/$name")" = "$GROUP 664" ] || fail "$name is now $(stat -c '%U:%G %a' "$dir/$name")"
  done
  no_sanitizer_report "$dir"
  echo "group $GROUP and mode 664 kept on all ten files" > "$dir.states"
}

# Another user plants att.00 as a link to a file of root's: the save by root refuses it.
run_planted_link() {
  local dir victim
  dir=$(new_league planted-link)
  if [ "$(id -u)" != 0 ]; then
    echo "skipped: planting a link of another user needs root" > "$dir.states"
    return 0
  fi
  victim="$RUNS/victim"
  printf 'precious' > "$victim"
  rm "$dir/att.00"
  ln -s "$victim" "$dir/att.00"
  chown -h 65534:65534 "$dir/att.00"
  start_session "$dir"
  edit_everything
  local m
  m=$(save)
  [ "$m" = "Couldn't open 'att.00' for writing" ] || fail "the planted link: $m"
  e2e_keys z
  quit_session yes n
  [ "$(cat "$victim")" = precious ] || fail "the link's target was overwritten"
  [ -L "$dir/att.00" ] || fail "the link was replaced"
  local name
  for name in "${ORDER[@]}"; do
    [ "$name" = att.00 ] || [ "$(state_of "$dir" "$name")" = old ] || fail "$name written by the refused save"
  done
  no_sanitizer_report "$dir"
  echo "refused, nothing written" > "$dir.states"
}

# Eleven runs, each saving a new jersey number: ten backup folders stay, the first run's
# goes, and the second run's holds exactly what the first run saved.
run_backups() {
  local dir run name
  dir=$(new_league backups)
  for run in $(seq 1 11); do
    (
      SESSION="-$run" start_session "$dir"  # a server of its own: the last one may still be ending
      e2e_keys Right Enter BSpace BSpace 5 "$((run % 10))" Enter
      e2e_settle
      [ "$(save)" = "Save completed" ] || fail "run $run: $(message_row)"
      e2e_keys z
      quit_session no
    ) || exit 1
    cp "$dir/key.db" "$dir.key.$run"
    if [ "$run" = 1 ]; then
      local first
      first=$(ls "$dir/.rinktool-backup")
      # The jersey (key) and the companion name the start-up pass corrects (carteams).
      local kept
      kept=$(ls "$dir/.rinktool-backup/$first" | tr '\n' ' ')
      [ "$kept" = "carteams.00 carteams.db key.00 key.db " ] || fail "the first backup holds: $kept"
      for name in carteams.00 carteams.db key.00 key.db; do
        cmp -s "$dir/.rinktool-backup/$first/$name" "$old/$name" || fail "the first backup's $name is not the old one"
      done
      [ "$(stat -c %i "$dir/.rinktool-backup/$first/key.db")" != "$(stat -c %i "$dir/key.db")" ] \
        || fail "the backup is the new file"
    fi
  done
  local folders
  folders=$(ls "$dir/.rinktool-backup")
  [ "$(echo "$folders" | wc -l)" = 10 ] || fail "$(echo "$folders" | wc -l) backup folders"
  echo "$folders" | grep -qxF "$first" && fail "the oldest folder was kept"
  local second
  second=$(echo "$folders" | head -1)
  echo "$second" | grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}$' || fail "folder name $second"
  cmp -s "$dir/.rinktool-backup/$second/key.db" "$dir.key.1" || fail "the second run's backup is not the first run's save"
  no_sanitizer_report "$dir"
  echo "10 folders after 11 runs, the oldest dropped, old bytes kept" > "$dir.states"
}

for case in two_copies rewritten group_shared planted_link backups; do spawn "$case" "run_$case"; done
wait

failed=0
for name in "${started[@]}"; do
  if [ -f "$results/$name.ok" ]; then
    echo "ok: $name: $(cat "$RUNS/${name//_/-}.states" 2>/dev/null)"
  else
    failed=$((failed + 1))
    echo "FAIL: $name" >&2
    sed 's/^/    /' "$results/$name.out" >&2
  fi
done
[ "$failed" = 0 ] || fail "$failed of ${#started[@]} cases"
pass "a shared league: ${#started[@]} cases"
