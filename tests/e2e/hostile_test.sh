#!/usr/bin/env bash
# Malformed leagues through the real binary (the table is tests/e2e/hostile_leagues.py):
# each either ends at start-up with its one-line message and status 1, or starts and lets
# the user visit every list, the schedule, the line editor and the line check, and quit.
# None may crash (a sanitizer report or a signal), hang, write any file (strace watches every
# call that creates, opens for writing, renames or removes one), or change its folder.
# Cases run in parallel, each in its own tmux server.
source "$E2E_LIB"

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cases="$E2E_TMP/cases"
results="$E2E_TMP/results"
mkdir -p "$results"
python3 "$here/hostile_leagues.py" "$RINKTOOL_SAMPLE" "$cases" || fail "cannot make the leagues"

# Every system call that can change a file or a folder.
WRITECALLS=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,rmdir,link,linkat,symlink,symlinkat,truncate,ftruncate,chmod,fchmod,fchmodat,chown,fchown,lchown,fchownat,utimensat

# The folder's names, kinds and contents.
folder_state() {
  (cd "$1" && find . -mindepth 1 ! -name .rinktool-lock | LC_ALL=C sort | while IFS= read -r f; do
    if [ -f "$f" ]; then sha256sum "$f"; else echo "$(stat -c %F "$f") $f"; fi
  done)
}

# Calls in an strace log that succeeded in changing, or opening for a change, a file.
writes_in() {
  { grep -E '^[0-9]+ +(open|openat)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC)' "$1"
    grep -E '^[0-9]+ +(creat|rename|renameat2?|unlink|unlinkat|mkdir|mkdirat|rmdir|link|linkat|symlink|symlinkat|truncate|ftruncate|chmod|fchmod|fchmodat|chown|fchown|lchown|fchownat|utimensat)\(' "$1"
  } | grep -v '= -1 ' | grep -v '"\./\.rinktool-lock", O_RDWR|O_CREAT' || true
}

# Sends keys and waits for the screen to settle; fails when the program has ended (with
# the sanitizer's report, if any, from $log of the running case).
press() {
  e2e_keys "$@"
  e2e_settle
  if [ -s "$E2E_TMP/status" ]; then
    cat "$log".asan* >&2 2>/dev/null || true
    fail "the program ended after keys $* (status $(cat "$E2E_TMP/status"))"
  fi
}

# The list screen is back: its sort line is on row 2.
on_list() { e2e_row 2 | grep -q "^Sorted by" || fail "$1: no list screen: $(e2e_row 1) / $(e2e_row 2)"; }

# Acknowledges the message a command left waiting, if any (with the key given, or z).
acknowledge() {
  if e2e_row 2 | grep -q "Press any key to continue"; then press "${1:-z}"; fi
}

# One case, in a subshell of its own: its own tmux server (ended with the subshell), status
# file and logs.
run_case() {
  local name=$1 outcome=$2 message=$3
  local dir="$cases/$name" log="$results/$name"
  E2E_SOCKET="$E2E_PREFIX-hostile-$name"
  E2E_TMP="$results/$name.tmp"
  mkdir -p "$E2E_TMP"
  local before
  before=$(folder_state "$dir")

  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$dir' && TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0:log_path='$log.asan' \
     UBSAN_OPTIONS=print_stacktrace=1:log_path='$log.asan' \
     strace -f -qq -o '$log.strace' -e trace=$WRITECALLS '$RINKTOOL'; \
     echo \$? > '$E2E_TMP/status'; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -g remain-on-exit on >/dev/null

  if [ "$outcome" = refuse ]; then
    local status
    status=$(e2e_wait_exit)
    [ "$status" = 1 ] || fail "status $status, not 1"
    local shown
    shown=$(e2e_screen | grep -v '^ *$')
    [ "$shown" = "rinktool: $message" ] || fail "start-up message: '$shown', not 'rinktool: $message'"
  else
    e2e_wait_for "Sorted by"
    # Every list: each kind on every page, in the regular season and the play-offs, with and
    # without Changes, for the selected team and for all, the cursor at both ends. A key
    # goes to the message "No teams.old and/or season.old" when I shows it, and is ignored
    # by the list otherwise.
    local kind
    for kind in players goalies teams; do
      press o o o u o o o i z o o o '*' o o o u i z '*' End PgUp Down Up
      on_list "$kind"
      e2e_row 1 | grep -qE "^[0-9]+ $kind " || fail "not the $kind list: $(e2e_row 1)"
      press p
      on_list "after $kind"
    done
    e2e_row 1 | grep -qE "^[0-9]+ players " || fail "P did not come round to the players"
    # The schedule: its date line and calendar, a few days and months, back with Esc.
    press s
    e2e_screen | grep -qE 'day, [ 0-9]{2}\. ' || fail "no schedule screen"
    press Left Left Right Right Right Up Down Down
    e2e_screen | grep -qE 'day, [ 0-9]{2}\. ' || fail "the schedule screen did not stay"
    press Escape
    on_list "after the schedule"
    # The line editor: both cursors, the next and the previous team, back with Esc.
    press l
    e2e_wait_for "Forward line 1"
    press Down Right Right Down Up Left Space Down Right Up Left Space + + - Down -
    e2e_screen | grep -q "Forward line 1" || fail "the line editor did not stay"
    press Escape
    on_list "after the line editor"
    # The line check of every team, stopped at its first finding.
    press c
    acknowledge Escape
    on_list "after the line check"
    # Quit; nothing was edited, but should the program think so, the answer is no.
    e2e_keys Escape
    e2e_settle
    if e2e_screen | grep -q "Do you want to save changes?"; then e2e_keys n; fi
    local status
    status=$(e2e_wait_exit)
    [ "$status" = 0 ] || fail "status $status at the end"
  fi

  if compgen -G "$log.asan*" >/dev/null; then
    cat "$log".asan* >&2
    fail "sanitizer report"
  fi
  local written
  written=$(writes_in "$log.strace" || true)
  [ -z "$written" ] || fail "file system changed: $written"
  [ "$(folder_state "$dir")" = "$before" ] || fail "the folder changed"
}

jobs_max=$(nproc 2>/dev/null || echo 2)
[ "$jobs_max" -ge 4 ] || jobs_max=4
[ "$jobs_max" -le 12 ] || jobs_max=12
names=()
while IFS=$'\t' read -r name outcome message; do
  names+=("$name")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  ( run_case "$name" "$outcome" "$message" > "$results/$name.out" 2>&1 \
      && echo "$outcome" > "$results/$name.ok" ) &
done < "$cases/cases.tsv"
wait

failed=0
for name in "${names[@]}"; do
  if [ -f "$results/$name.ok" ]; then
    echo "ok: $name ($(cat "$results/$name.ok"))"
  else
    failed=$((failed + 1))
    echo "FAIL: $name" >&2
    sed 's/^/    /' "$results/$name.out" >&2
  fi
done
[ "$failed" = 0 ] || fail "$failed of ${#names[@]} malformed leagues"
pass "${#names[@]} malformed leagues: none crashed, hung or wrote a file"
