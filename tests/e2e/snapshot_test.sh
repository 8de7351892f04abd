#!/usr/bin/env bash
# N, the snapshot for Changes, with the real program: after the edits of a session, N and y
# write season.old and teams.old with the statistics as the lists show them, the old
# snapshot is kept in the backup folder, Changes shows only zeros (on the screen and in the
# export), and after a save the snapshot's bytes are those of season.db and teams.db. The
# journal of the unsaved edits is not disturbed (a killed session's edits come back, the
# snapshot still matching them). A read-only copy refuses N and writes nothing; I without a
# snapshot names the key.
source "$(dirname "$0")/save_lib.sh"

QUESTION="Take a snapshot of the statistics now (season.old, teams.old)?"

# snapshot: N, y; prints the message once the program waits for a key.
snapshot() {
  e2e_keys N
  e2e_wait_for "$QUESTION"
  e2e_keys y
  e2e_wait_for "Press any key to continue"
  message_row
}

# zeros DIR: every statistic of every list in Changes mode, as the export gives them, is 0.
zeros() {
  local dir=$1 list page
  for list in "players 1" "goalies 1" "teams 1" "teams 2"; do
    set -- $list
    "$RINKTOOL_EXPORT" --dir "$dir" --list "$1" --page "$2" --changes --all > "$dir.changes" ||
      fail "the export of $list"
    # The figures after the name: in the players' and goalies' rows after the team,
    # position and number as well.
    python3 - "$1" "$dir.changes" <<'PY' || fail "Changes of $list is not all zeros"
import re, sys
kind, path = sys.argv[1], sys.argv[2]
lines = open(path, encoding="latin-1").read().splitlines()[1:]
assert lines, "no rows"
for line in lines:
    fields = line.split()
    fields = fields[4:] if kind != "teams" else fields[1:]
    figures = [f for f in fields if re.fullmatch(r"-?[0-9.]+", f)]
    assert figures, line
    bad = [f for f in figures if float(f) != 0]
    if bad:
        sys.exit(f"{line!r}: {bad}")
PY
  done
}

run_snapshot() {
  local dir
  dir=$(new_league snapshot)
  cp "$dir/season.old" "$dir.season.old"
  cp "$dir/teams.old" "$dir.teams.old"
  start_session "$dir"
  edit_everything
  [ "$(snapshot)" = "Snapshot taken (season.old, teams.old), unsaved changes included" ] ||
    fail "the snapshot: $(message_row)"
  e2e_keys z
  e2e_settle
  # Every statistic on the screen in Changes mode is 0.
  e2e_keys I
  e2e_wait_for "Changes"
  e2e_settle
  # The figures begin after the name, at column 37.
  e2e_screen | sed -n '5,24p' | cut -c37- | awk 'NF && /[1-9]/ { print; exit 1 }' ||
    fail "a change on the screen after the snapshot: $(e2e_screen | sed -n '4,8p')"
  e2e_keys I
  e2e_settle
  # The old snapshot is kept; the tables are not saved by it.
  local kept
  kept=$(ls -d "$dir"/.rinktool-backup/*/ | head -1)
  cmp -s "$kept/season.old" "$dir.season.old" || fail "the backup does not hold the old season.old"
  cmp -s "$kept/teams.old" "$dir.teams.old" || fail "the backup does not hold the old teams.old"
  cmp -s "$dir/season.db" "$base/season.db" || fail "the snapshot saved season.db"
  [ -e "$dir/.rinktool-journal" ] || fail "the session's journal is gone"
  [ "$(save)" = "Save completed" ] || fail "the save: $(message_row)"
  e2e_keys z
  e2e_settle
  cmp "$dir/season.old" "$dir/season.db" || fail "season.old is not season.db after the save"
  cmp "$dir/teams.old" "$dir/teams.db" || fail "teams.old is not teams.db after the save"
  quit_session no
  zeros "$dir"
  no_sanitizer_report "$dir"
  echo "snapshot of the edited tables, old one kept, zeros, equal after the save" > "$dir.states"
}

run_journal() {
  local dir
  dir=$(new_league journal)
  start_session "$dir"
  edit_everything
  [ "$(snapshot)" = "Snapshot taken (season.old, teams.old), unsaved changes included" ] ||
    fail "the snapshot: $(message_row)"
  e2e_keys z
  e2e_settle
  local sums
  sums=$(cd "$dir" && sha256sum season.old teams.old)
  kill -KILL "$(cat "$dir.pid")"
  e2e_wait_exit >/dev/null
  SESSION=again start_session "$dir"
  e2e_wait_for "Restore them?"
  e2e_keys y
  e2e_wait_for "changes restored"
  e2e_settle
  # The restored tables are the snapshot's: N has nothing to write.
  [ "$(snapshot)" = "Snapshot taken (season.old, teams.old), unsaved changes included" ] ||
    fail "the second snapshot: $(message_row)"
  e2e_keys z
  [ "$(cd "$dir" && sha256sum season.old teams.old)" = "$sums" ] || fail "the restored edits differ from the snapshot"
  quit_session yes n
  echo "journal restored after the snapshot, matching it" > "$dir.states"
}

run_read_only() {
  local dir
  dir=$(new_league read-only)
  rm "$dir/season.old" "$dir/teams.old"
  SESSION=first start_session "$dir"
  local s1=$E2E_SOCKET t1=$E2E_TMP
  SESSION=second start_session "$dir"
  e2e_keys N
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "Read-only: another copy of the program has this league open" ] ||
    fail "N in the read-only copy: $(message_row)"
  e2e_keys z
  e2e_settle
  [ -e "$dir/season.old" ] || [ -e "$dir/teams.old" ] && fail "the read-only copy wrote a snapshot"
  [ -e "$dir/.rinktool-backup" ] && fail "the read-only copy made a backup"
  e2e_keys I
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "No teams.old and/or season.old: N takes a snapshot" ] || fail "I: $(message_row)"
  e2e_keys z
  e2e_keys q
  [ "$(e2e_wait_exit)" = 0 ] || fail "the second copy's exit status"
  E2E_SOCKET=$s1 E2E_TMP=$t1
  [ "$(snapshot)" = "Snapshot taken (season.old, teams.old)" ] || fail "the first copy: $(message_row)"
  e2e_keys z
  e2e_keys q
  [ "$(e2e_wait_exit)" = 0 ] || fail "the first copy's exit status"
  [ -f "$dir/season.old" ] && [ -f "$dir/teams.old" ] || fail "no snapshot made where none was"
  echo "read-only copy refused; a missing snapshot made" > "$dir.states"
}

spawn snapshot run_snapshot
spawn journal run_journal
spawn read-only run_read_only
wait
report_runs "snapshot runs"
