#!/usr/bin/env bash
# A save killed (SIGKILL) at each of its system calls in turn: strace stops the program at
# the entry of call N and kills it there. The next start completes a save that had reached
# its manifest (and says so on row 1) and removes what any other left; after it, the ten
# files of the league are all old or all new, as one set, no temporary file is left, and a
# backup folder, if one was made, holds exactly the old files. And the signals that end the
# program, sent while a save is under way, wait until it is complete.
source "$(dirname "$0")/save_lib.sh"

clean_save

CALLLIST="$E2E_TMP/calls"
# The save's system calls in order, one name a line.
list_calls() {
  local dir
  dir=$(new_league count)
  start_session "$dir"
  edit_everything
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  attach_strace "$dir" "$dir.strace"
  e2e_keys y
  e2e_wait_for "Press any key to continue"
  detach_strace
  [ "$(message_row)" = "Save completed" ] || fail "the listed save: $(message_row)"
  # The call that reads the key answering y comes first; the wait for the next key last.
  # Every call from the one in progress when strace attached (strace counts that one too);
  # the save's own begin after the read of the y.
  grep -E '^[0-9]+ +[a-z_0-9]+\(' "$dir.strace" | sed -E 's/^[0-9]+ +([a-z_0-9]+)\(.*/\1/' > "$CALLLIST"
  e2e_keys z
  quit_session no
}

# run_killed_case N: killed at the entry of call N; restarted; checked.
run_killed_case() {
  local n=$1 call k dir
  call=$(sed -n "${n}p" "$CALLLIST")
  k=$(head -n "$n" "$CALLLIST" | grep -cx "$call")
  dir=$(new_league "kill-$n")
  (
    start_session "$dir"
    edit_everything
    e2e_keys X
    e2e_wait_for "Are you sure to save?"
    attach_strace "$dir" "$dir.strace" -e trace="$call" -e inject="$call:signal=SIGKILL:when=$k"
    e2e_keys y
    local i
    for i in $(seq 1 300); do [ -s "$E2E_TMP/status" ] && break; sleep 0.1; done
    [ "$(cat "$E2E_TMP/status" 2>/dev/null)" = 137 ] || fail "call $n ($call #$k) did not end the program"
    detach_strace
  ) || exit 1
  local had_manifest=no
  [ -e "$dir/.rinktool-save" ] && had_manifest=yes
  (
    SESSION=restart start_session "$dir"  # a server of its own: the first one may still be ending
    notice=$(message_row)
    echo "$notice" > "$dir.notice"
    # Killed before its commit point, the save leaves the session's journal on the old
    # files: Esc at its question ends the program touching nothing.
    if e2e_screen | grep -q "Restore them?"; then e2e_keys Escape; else e2e_keys q; fi
    local status
    status=$(e2e_wait_exit)
    [ "$status" = 0 ] || fail "exit status $status after the restart"
    no_sanitizer_report "$dir"
  ) || exit 1
  local name state all="" states=""
  for name in "${ORDER[@]}"; do
    state=$(state_of "$dir" "$name")
    states+="$name=$state "
    case $state in
      new|old) [ -z "$all" ] || [ "$all" = "$state" ] || fail "call $n ($call #$k): a mixed set: $states"; all=$state ;;
      *) fail "call $n ($call #$k): $name is $state" ;;
    esac
  done
  local notice
  notice=$(cat "$dir.notice")
  if [ "$had_manifest" = yes ]; then
    [ "$all" = new ] || fail "call $n: a manifest, yet the files are old"
    [ "$notice" = "The last save was interrupted; it has been completed" ] || fail "call $n: row 1 said '$notice'"
  else
    [[ "$notice" != *interrupted* ]] || fail "call $n: '$notice' without a manifest"
  fi
  local leftovers
  leftovers=$(find "$dir" \( -name '.*.??????' -o -name '.rinktool-save' -o -name '.new-*' \) -print)
  [ -z "$leftovers" ] || fail "call $n ($call #$k): left behind: $leftovers"
  local backup
  for backup in "$dir"/.rinktool-backup/*/; do
    [ -d "$backup" ] || continue
    for name in "$backup"*; do
      cmp -s "$name" "$old/$(basename "$name")" || fail "call $n: backup $(basename "$name") is not the old file"
    done
    [ "$(ls "$backup" | wc -l)" = "${#ORDER[@]}" ] || fail "call $n: a backup folder without every old file"
  done
  local how=$all
  [ "$had_manifest" = no ] || how="$all, completed at the restart"
  echo "$call#$k -> $how" > "$RUNS/kill-$n.states"
}

# run_signal_case SIG: the signal arrives while the save is held up in its third rename (a
# second's delay injected): the save still completes, and then the signal ends the program.
run_signal_case() {
  local sig=$1 dir
  dir=$(new_league "signal-$sig")
  (
    start_session "$dir"
    edit_everything
    e2e_keys X
    e2e_wait_for "Are you sure to save?"
    attach_strace "$dir" "$dir.strace" -e trace=rename -e inject=rename:delay_enter=1500000:when=3
    e2e_keys y
    # Sent while the program is held at the entry of the delayed rename (seen twice, so it
    # is not one of the quick ones before it).
    local i pid seen=0
    pid=$(cat "$dir.pid")
    for i in $(seq 1 200); do
      if [ "$(cut -d' ' -f1 "/proc/$pid/syscall" 2>/dev/null)" = "$RENAME_NR" ]; then
        seen=$((seen + 1))
        [ "$seen" -ge 2 ] && break
      else
        seen=0
      fi
      sleep 0.05
    done
    [ "$seen" -ge 2 ] || fail "SIG$sig: the save was never seen in its delayed rename"
    kill "-$sig" "$pid"
    for i in $(seq 1 300); do [ -s "$E2E_TMP/status" ] && break; sleep 0.1; done
    status=$(cat "$E2E_TMP/status")
    [ "$status" -gt 128 ] || fail "SIG$sig: exit status $status"
    detach_strace
  ) || exit 1
  [ ! -e "$dir/.rinktool-save" ] || fail "SIG$sig stopped the save"
  local name
  for name in "${ORDER[@]}"; do
    [ "$(state_of "$dir" "$name")" = new ] || fail "SIG$sig: $name is $(state_of "$dir" "$name")"
  done
  echo "held until the save was complete" > "$RUNS/signal-$sig.states"
}
RENAME_NR=$(printf '#include <sys/syscall.h>\nSYS_rename\n' | cpp -P - | tail -1)
for sig in TERM HUP INT QUIT; do spawn "signal-$sig" run_signal_case "$sig"; done

( list_calls ) > "$results/list.out" 2>&1 || { cat "$results/list.out" >&2; fail "listing the save's calls"; }
first=$(( $(grep -nx read "$CALLLIST" | head -1 | cut -d: -f1) + 1 ))
last=$(wc -l < "$CALLLIST")
total=$((last - first + 1))
[ "$total" -gt 50 ] || fail "only $total calls listed"
# getrandom (the randomness of the temporary names) is left out: the C library makes that
# call only when its own pool runs low, so call N of it is not always made.
for n in $(seq "$first" "$last"); do
  [ "$(sed -n "${n}p" "$CALLLIST")" = getrandom ] || spawn "kill-$n" run_killed_case "$n"
done
wait

failed=0
declare -A outcome=()
for name in "${started[@]}"; do
  if [ -f "$results/$name.ok" ]; then
    line=$(cat "$RUNS/$name.states")
    echo "ok: $name: $line"
    [[ "$name" == kill-* ]] && outcome[${line#* -> }]=$(( ${outcome[${line#* -> }]:-0} + 1 ))
  else
    failed=$((failed + 1))
    echo "FAIL: $name" >&2
    sed 's/^/    /' "$results/$name.out" >&2
  fi
done
[ "$failed" = 0 ] || fail "$failed of ${#started[@]} cases"
summary=""
for key in "${!outcome[@]}"; do summary+="$key: ${outcome[$key]}; "; done
kills=0
for name in "${started[@]}"; do [[ "$name" == kill-* ]] && kills=$((kills + 1)); done
pass "killed at each of the save's $kills calls (getrandom aside): every league whole after the restart ($summary); SIGTERM, SIGHUP, SIGINT, SIGQUIT held until the save ended"
