# Shared by the save tests: a league with save set 00, sessions of the real program in
# their own tmux servers (in parallel), the session's edits, the state of every saved file
# against its old and new contents, and strace attached to a running session.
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

# The strace attached by attach_strace (below), detached again when a session ends, and
# when the shell that attached it exits.
STRACE_PID=""
detach_strace() {
  [ -n "$STRACE_PID" ] || return 0
  kill -TERM "$STRACE_PID" 2>/dev/null || true
  wait "$STRACE_PID" 2>/dev/null || true
  STRACE_PID=""
}
E2E_AT_EXIT+="detach_strace;"

# start_session DIR [WRAPPER...]: the program in DIR in this subshell's own tmux server
# (ended when the subshell exits); its process id lands in DIR.pid, its exit status in
# $E2E_TMP/status. With SESSION set, a second session on the same folder gets a server and
# status of its own.
start_session() {
  local dir=$1; shift
  E2E_SOCKET="$E2E_PREFIX-save-$(basename "$dir")${SESSION:-}"
  E2E_TMP="$dir.tmp${SESSION:-}"
  mkdir -p "$E2E_TMP"
  chmod 755 "$E2E_TMP"
  rm -f "$E2E_TMP/status"  # a session before this one in the same folder
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$dir' && $* env TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0:log_path='$dir.asan' \
     UBSAN_OPTIONS=print_stacktrace=1:log_path='$dir.asan' \
     sh -c 'echo \$\$ > \"$dir.pid\"; exec \"\$0\"' '$RINKTOOL'; \
     echo \$? > '$E2E_TMP/status'; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -g remain-on-exit on >/dev/null
  # The list is up: its title, or a notice or the journal's question on row 1 in its place.
  local i
  for i in $(seq 1 100); do
    e2e_screen | grep -qE "Sorted by|The last save was interrupted|Read-only:|Couldn't lock the league|Left alone|Unsaved changes of a run|Not restored:|rinktool-journal" && return 0
    sleep 0.1
  done
  e2e_screen >&2
  fail "the list never showed"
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
    [ "$message" = "Couldn't create a file in '$dir'" ] && named=folder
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


# Runs in parallel, each in its own subshell; $results/NAME.ok marks one that passed.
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


# report_runs WHAT: after wait, one line for each spawned run (a failed one with its output),
# and the test fails when any did.
report_runs() {
  local run failed=0
  for run in "${started[@]}"; do
    if [ -f "$results/$run.ok" ]; then echo "ok: $run"; else
      failed=$((failed + 1)); echo "FAIL: $run" >&2; sed 's/^/    /' "$results/$run.out" >&2
    fi
  done
  [ "$failed" = 0 ] || fail "$failed of ${#started[@]} $1"
}

# clean_save: the new contents, from one clean save of the session's edits: $old holds the
# league before, $new after it.
clean_save() {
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
  local name
  for name in "${ORDER[@]}"; do
    cmp -s "$old/$name" "$new/$name" && fail "the session did not change $name"
  done
  pass "a clean save changes all ten files"
}
