#!/usr/bin/env bash
# Saving when the disk or the system says no: a file-size limit reached part-way (and the
# same for list output), a folder and a save-set file the user may not write, a save-set
# name that is a folder, symbolic links to the game files, and, one at a time, every
# write, fsync, rename, openat and close
# of a save made to fail (strace attached just before the save is confirmed, so only the
# save's own calls are counted). After each, the game files on disk are all old (the
# message names the file that failed) or all new; no temporary file is left; and
# quitting still offers to save, which then succeeds once the fault is gone.
source "$E2E_LIB"

# Unprivileged runs (root writes anything) must reach the leagues.
chmod 755 "$E2E_TMP"
NOBODY=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# The order of writing: the main files, then save set 00.
ORDER=(teams.db carteams.db season.db key.db att.db teams.00 carteams.00 season.00 key.00 att.00)

# The league: the sample with save set 00, and a stale companion name that start-up's
# consistency pass corrects, so that the session below changes all five tables.
base="$E2E_TMP/base"
e2e_league "$base"
for t in teams carteams season key att; do cp "$base/$t.db" "$base/$t.00"; done
for f in carteams.db carteams.00; do printf 'Z' | dd of="$base/$f" bs=1 seek=5 conv=notrunc 2>/dev/null; done

# new_league NAME: a fresh copy of the league; prints its folder.
RUNS="$E2E_TMP/runs"
mkdir -p "$RUNS"
chmod 1777 "$RUNS"  # an unprivileged program writes its process id and any report here
new_league() {
  local dir="$RUNS/$1"
  cp -a "$base" "$dir"
  echo "$dir"
}

# The strace attached by attach_strace (below), detached again when a session ends.
STRACE_PID=""
detach_strace() {
  [ -n "$STRACE_PID" ] || return 0
  kill -TERM "$STRACE_PID" 2>/dev/null || true
  wait "$STRACE_PID" 2>/dev/null || true
  STRACE_PID=""
}

# start_session DIR [WRAPPER...]: the program in DIR in this subshell's own tmux server;
# its process id lands in DIR.pid, its exit status in $E2E_TMP/status.
start_session() {
  local dir=$1; shift
  E2E_SOCKET="rinksave-$$-$(basename "$dir")"
  E2E_TMP="$dir.tmp"
  mkdir -p "$E2E_TMP"
  chmod 755 "$E2E_TMP"
  trap 'detach_strace; tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true' EXIT
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$dir' && $* env TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0:log_path='$dir.asan' \
     UBSAN_OPTIONS=print_stacktrace=1:log_path='$dir.asan' \
     sh -c 'echo \$\$ > \"$dir.pid\"; exec \"\$0\"' '$RINKTOOL'; \
     echo \$? > '$E2E_TMP/status'; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -g remain-on-exit on >/dev/null
  e2e_wait_for "Sorted by"
}

# The session's edits: a jersey number (key.db), goals (season.db), the ratings of the
# player under the cursor (att.db) and a scratch in the line editor (teams.db).
edit_everything() {
  e2e_keys Right Enter BSpace BSpace 7 7 Enter Right Right Right Enter \
    BSpace BSpace BSpace BSpace 3 2 1 Enter o 4 o l
  e2e_wait_for "Forward line 1"
  e2e_keys Enter
  e2e_settle
  e2e_keys Escape
  e2e_wait_for "Sorted by"
  e2e_settle
}

# Quits: with unsaved changes the question must come; answer ($1: y or n) and end.
quit_session() {
  local expect_question=$1 answer=${2:-}
  e2e_keys Escape
  e2e_settle
  if [ "$expect_question" = yes ]; then
    e2e_wait_for "Do you want to save changes?"
    e2e_keys "$answer"
    if [ "$answer" = y ]; then
      e2e_wait_for "Press any key to continue"
      message_row | grep -q "Save completed" || fail "the save on leaving: $(message_row)"
      e2e_keys z
    fi
  else
    e2e_screen | grep -q "Do you want to save changes?" && fail "asked to save after a complete save"
  fi
  local status
  status=$(e2e_wait_exit)
  [ "$status" = 0 ] || fail "exit status $status"
}

message_row() { e2e_row 1 | sed 's/^ *//; s/ *$//'; }

# state_of DIR NAME: old, new, other, or missing.
state_of() {
  local path="$1/$2"
  if [ ! -e "$path" ]; then echo missing
  elif [ -d "$path" ]; then echo folder
  elif cmp -s "$path" "$old/$2"; then echo old
  elif cmp -s "$path" "$new/$2"; then echo new
  else echo other
  fi
}

# check_files DIR MESSAGE [FOLDER-NAME]: a save is all or nothing: every file new and the
# message "Save completed", or every file old and the message naming the file (or the
# backup, or the save's manifest) that failed; no temporary file is left behind. A name
# given as a folder must still be one and stop the save.
check_files() {
  local dir=$1 message=$2 folder=${3:-} name state states=" " all=""
  for name in "${ORDER[@]}"; do
    state=$(state_of "$dir" "$name")
    [ "$name" = "$folder" ] && { [ "$state" = folder ] || fail "$name is no longer a folder"; state=old; }
    states+="$name=$state "
    case $state in
      new|old) [ -z "$all" ] || [ "$all" = "$state" ] || fail "a mixed set: $states" ; all=$state ;;
      *) fail "$name is $state: $states" ;;
    esac
  done
  if [ "$all" = new ]; then
    [ "$message" = "Save completed" ] || fail "every file written, but the message is '$message'"
  else
    local named=""
    for name in "${ORDER[@]}" .rinktool-save; do
      [ "$message" = "Write error on file '$name'" ] || [ "$message" = "Couldn't open '$name' for writing" ] && named=$name
    done
    [[ "$message" == "Couldn't make the backup '.rinktool-backup/"* ]] && named=backup
    [ -n "$named" ] || fail "'$message' after $states"
  fi
  local leftovers
  leftovers=$(find "$dir" \( -name '.*.??????' -o -name '.rinktool-save' -o -name '.new-*' \) -print)
  [ -z "$leftovers" ] || fail "temporary files left: $leftovers"
  echo "$states-> $message" > "$dir.states"
}

# answer_save: after y to "Are you sure to save?": a file the save could not read back
# (an injected failure) is asked about, and the answer is y; prints the final message.
answer_save() {
  local i
  for i in $(seq 1 100); do
    if e2e_screen | grep -qF "was changed by another program. Overwrite?"; then e2e_keys y; fi
    e2e_screen | grep -qF "Press any key to continue" && { message_row; return 0; }
    sleep 0.1
  done
  fail "the save never ended: $(message_row)"
}

no_sanitizer_report() {
  if compgen -G "$1.asan*" >/dev/null; then cat "$1".asan* >&2; fail "sanitizer report"; fi
}

# save: X, y; prints the message once the program waits for a key.
save() {
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  e2e_keys y
  e2e_wait_for "Press any key to continue"
  message_row
}

# --- the new contents: one clean save ---------------------------------------------------
old="$E2E_TMP/old"
new=$(new_league new)
cp -a "$base" "$old"
(
  start_session "$new"
  edit_everything
  m=$(save)
  [ "$m" = "Save completed" ] || fail "the clean save: $m"
  e2e_keys z
  quit_session no
  no_sanitizer_report "$new"
) || fail "the clean save"
for name in "${ORDER[@]}"; do
  cmp -s "$old/$name" "$new/$name" && fail "the session did not change $name"
done
pass "a clean save changes all ten files"

# --- faults with a cause of their own -----------------------------------------------------
# run_fixed_case NAME: the folder is made ready for the case and the program started under
# its wrapper; the answer to the question on leaving is n, since the cause is still there.
run_fixed_case() {
  local name=$1 dir wrapper=() folder=""
  dir=$(new_league "$name")
  case $name in
    disk-full) wrapper=(ulimit -f 30 '&&') ;;  # key.db is the first file over 30 KB
    readonly-folder) chmod 555 "$dir"; wrapper=("${NOBODY[@]}") ;;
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

# --- every call of the save made to fail in turn --------------------------------------------
# attach_strace DIR LOG ARGS...: strace on the running program; waits until it is attached.
attach_strace() {
  local dir=$1 log=$2; shift 2
  local pid
  pid=$(cat "$dir.pid")
  strace -f -qq -y -o "$log" -p "$pid" "$@" 2>/dev/null &
  STRACE_PID=$!
  for _ in $(seq 1 100); do
    grep -q "^TracerPid:[[:space:]]*[1-9]" "/proc/$pid/status" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "strace did not attach"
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
  local call
  for call in "${CALLS[@]}"; do
    echo "$call $(grep -E "^[0-9]+ +$call\(" "$dir.strace" | grep -vcE '</dev/(pts|tty)')"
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

# --- running it all, in parallel -----------------------------------------------------------
results="$E2E_TMP/results"
mkdir -p "$results"
jobs_max=$(nproc 2>/dev/null || echo 4)
[ "$jobs_max" -ge 4 ] || jobs_max=4
[ "$jobs_max" -le 12 ] || jobs_max=12
started=()
spawn() {
  local run=$1; shift
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  started+=("$run")
  ( "$@" > "$results/$run.out" 2>&1 && touch "$results/$run.ok" ) &
}

( count_calls ) > "$results/count.out" 2>&1 || { cat "$results/count.out" >&2; fail "counting the save's calls"; }

for name in "${!FIXED_EXPECT[@]}"; do spawn "$name" run_fixed_case "$name"; done
spawn symlinks run_symlink_case
spawn list-output run_list_output_case
while read -r call count; do
  [ "$count" -gt 0 ] || fail "the save made no $call call"
  for n in $(seq 1 "$count"); do spawn "$call-$n" run_injected_case "$call" "$n"; done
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
pass "${#started[@]} save faults: every file old or new, the message named it, the save on leaving worked ($(tr '\n' ' ' < "$COUNTS"))"
