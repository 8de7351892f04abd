#!/usr/bin/env bash
# Saving when the disk or the system says no: a file-size limit reached part-way (and the
# same for list output), a folder and a save-set file the user may not write, a save-set
# name that is a folder, symbolic links to the game files, replacements that fail for good
# once the save's manifest is in place, and, one at a time, every
# write, fsync, rename, openat and close
# of a save made to fail (strace attached just before the save is confirmed, so only the
# save's own calls are counted). After each, the game files on disk are all old (the
# message names the file that failed) or all new; no temporary file is left; and
# quitting still offers to save, which then succeeds once the fault is gone.
source "$(dirname "$0")/save_lib.sh"

clean_save

# --- faults with a cause of their own -----------------------------------------------------
# run_fixed_case NAME: the folder is made ready for the case and the program started under
# its wrapper; the answer to the question on leaving is n, since the cause is still there.
run_fixed_case() {
  local name=$1 dir wrapper=() folder=""
  dir=$(new_league "$name")
  case $name in
    disk-full) wrapper=(ulimit -f 30 '&&') ;;  # key.db is the first file over 30 KB
    readonly-folder)  # locked before (its lock's file is there), but no new file can be made
      : > "$dir/.rinktool-lock"; chmod 666 "$dir/.rinktool-lock"
      chmod 555 "$dir"; wrapper=("${NOBODY[@]}") ;;
    readonly-set-file)
      chown -R 65534:65534 "$dir"
      chmod 444 "$dir/att.00"
      wrapper=("${NOBODY[@]}") ;;
    set-name-is-folder) rm "$dir/season.00"; mkdir "$dir/season.00"; folder=season.00 ;;
  esac
  start_session "$dir" "${wrapper[@]}"
  edit_everything
  local m
  m=$(save)
  check_files "$dir" "$m" "$folder"
  e2e_keys z
  quit_session yes n
  # Answering n wrote nothing more.
  local after
  after=$(cat "$dir.states")
  check_files "$dir" "$m" "$folder"
  [ "$(cat "$dir.states")" = "$after" ] || fail "the files changed after answering n"
  no_sanitizer_report "$dir"
}
# Where each of them must stop.
declare -A FIXED_EXPECT=(
  [disk-full]=key.db [readonly-folder]=teams.db [readonly-set-file]=att.00
  [set-name-is-folder]=season.00
)

# --- the replacements fail for good after the save's manifest is in place ---------------
# Every rename from the second on (the first puts the manifest in place; the backup folder is
# put in place by renameat2, which this trace leaves alone) fails: the save reports the file it could not replace, and the next start, with
# the fault gone, completes the save and says so.
run_replacements_fail_case() {
  local dir
  dir=$(new_league replacements-fail)
  (
    start_session "$dir"
    edit_everything
    e2e_keys X
    e2e_wait_for "Are you sure to save?"
    attach_strace "$dir" "$dir.strace" -e trace=rename -e inject=rename:error=EIO:when=2+
    e2e_keys y
    local m
    m=$(answer_save)
    detach_strace
    [ "$m" = "Write error on file 'teams.db'" ] || fail "replacements failing: $m"
    [ -e "$dir/.rinktool-save" ] || fail "the manifest is gone though the save is not complete"
    e2e_keys z
    quit_session yes n
  ) || exit 1
  (
    SESSION=restart start_session "$dir"
    [ "$(message_row)" = "The last save was interrupted; it has been completed" ] || fail "restart: $(message_row)"
    e2e_keys q
    e2e_wait_exit >/dev/null
  ) || exit 1
  check_files "$dir" "Save completed"
  no_sanitizer_report "$dir"
}

# --- symbolic links: the links stay links, their targets get the new contents -----------
run_symlink_case() {
  local dir
  dir=$(new_league symlinks)
  local elsewhere="$RUNS/elsewhere"
  mkdir -p "$dir/real" "$elsewhere"
  mv "$dir/key.db" "$dir/real/key.db" && ln -s real/key.db "$dir/key.db"
  mv "$dir/att.db" "$elsewhere/att.db" && ln -s "$elsewhere/att.db" "$dir/att.db"
  start_session "$dir"
  edit_everything
  local m
  m=$(save)
  [ "$m" = "Save completed" ] || fail "saving through links: $m"
  if [ ! -L "$dir/key.db" ] || [ ! -L "$dir/att.db" ]; then fail "a link was replaced by a file"; fi
  [ "$(readlink "$dir/key.db")" = real/key.db ] || fail "the relative link changed"
  cmp -s "$dir/real/key.db" "$new/key.db" || fail "the relative link's target is not new"
  cmp -s "$elsewhere/att.db" "$new/att.db" || fail "the absolute link's target is not new"
  check_files "$dir" "$m"
  [ -z "$(find "$dir/real" "$elsewhere" -name '.*' -print)" ] || fail "temporary files beside a target"
  e2e_keys z
  quit_session no
  no_sanitizer_report "$dir"
}

# --- list output past the size limit: reported, and the program goes on ---------------
run_list_output_case() {
  local dir
  dir=$(new_league list-output)
  start_session "$dir" ulimit -f 1 '&&'
  e2e_keys '*' w
  e2e_wait_for "Output to: PRN"
  e2e_keys BSpace BSpace BSpace
  e2e_text list.txt
  e2e_keys Enter
  e2e_wait_for "Press any key to continue"
  [ "$(message_row)" = "Write error on file 'list.txt'" ] || fail "list output: $(message_row)"
  e2e_keys z
  e2e_wait_for "Sorted by"
  quit_session no
  no_sanitizer_report "$dir"
}

CALLS=(write fsync rename openat close)
declare -A ERRNO=([write]=ENOSPC [fsync]=EIO [rename]=EXDEV [openat]=EACCES [close]=EIO)

COUNTS="$E2E_TMP/counts"
# The calls of each kind that one save makes (terminal output excluded).
count_calls() {
  local dir
  dir=$(new_league count)
  start_session "$dir"
  edit_everything
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  attach_strace "$dir" "$dir.strace" -e trace="$(IFS=,; echo "${CALLS[*]}")"
  e2e_keys y
  e2e_wait_for "Press any key to continue"
  detach_strace
  [ "$(message_row)" = "Save completed" ] || fail "the counted save: $(message_row)"
  # strace numbers every call of a kind, the terminal's output too (messages are shown at
  # once); the cases are the positions of the calls that are not the terminal's.
  local call
  for call in "${CALLS[@]}"; do
    echo "$call $(grep -E "^[0-9]+ +$call\(" "$dir.strace" | grep -nvE '</dev/(pts|tty)' | cut -d: -f1 | tr '\n' ' ')"
  done > "$COUNTS"
  e2e_keys z
  quit_session no
}

run_injected_case() {
  local call=$1 n=$2
  local dir
  dir=$(new_league "$call-$n")
  start_session "$dir"
  edit_everything
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  attach_strace "$dir" "$dir.strace" -e trace="$call" -e inject="$call:error=${ERRNO[$call]}:when=$n"
  e2e_keys y
  local m
  m=$(answer_save)
  detach_strace
  grep -q "(INJECTED)" "$dir.strace" || fail "call $n of $call was never made"
  check_files "$dir" "$m"
  e2e_keys z
  if [ "$m" = "Save completed" ]; then
    quit_session no    # a failure the save may pass over (flushing or closing the folder)
  else
    quit_session yes y  # the fault is gone: the save on leaving writes everything
    local name
    for name in "${ORDER[@]}"; do
      [ "$(state_of "$dir" "$name")" = new ] || fail "$name not new after the save on leaving"
    done
  fi
  no_sanitizer_report "$dir"
}

( count_calls ) > "$results/count.out" 2>&1 || { cat "$results/count.out" >&2; fail "counting the save's calls"; }

for name in "${!FIXED_EXPECT[@]}"; do spawn "$name" run_fixed_case "$name"; done
spawn symlinks run_symlink_case
spawn replacements-fail run_replacements_fail_case
spawn list-output run_list_output_case
while read -r call positions; do
  [ -n "$positions" ] || fail "the save made no $call call"
  for n in $positions; do spawn "$call-$n" run_injected_case "$call" "$n"; done
done < "$COUNTS"
wait

failed=0
for name in "${started[@]}"; do
  if [ -f "$results/$name.ok" ]; then
    states=$(cat "$RUNS/$name.states" 2>/dev/null || true)
    echo "ok: $name: ${states:-}"
  else
    failed=$((failed + 1))
    echo "FAIL: $name" >&2
    sed 's/^/    /' "$results/$name.out" >&2
  fi
done
for name in "${!FIXED_EXPECT[@]}"; do
  stop=${FIXED_EXPECT[$name]}
  grep -qF "'$stop'" "$RUNS/$name.states" 2>/dev/null || fail "$name did not stop at $stop"
done
[ "$failed" = 0 ] || fail "$failed of ${#started[@]} save faults"
pass "${#started[@]} save faults: every file old or new, the message named it, the save on leaving worked ($(while read -r call positions; do printf '%s %s; ' "$call" "$(wc -w <<<"$positions")"; done < "$COUNTS"))"
