#!/usr/bin/env bash
# The recovery journal of the Windows build under Wine: a Windows copy's edits, the copy
# killed, and the next start (the Windows copy again, or the Linux one on the same folder)
# restores them with y: after a save the files equal those of a run that saved the same
# edits. The journal is flushed through the OS file services (FlushFileBuffers there).
# Environment (set by CTest): RINKTOOL, RINKTOOL_SAMPLE (Linux), RINKTOOL_EXE (Windows),
# WINE_RUN (tools/wine/run.sh.in).
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"

linux_cmd="TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'"
windows_cmd="TERM=xterm-256color '$WINE_RUN' '$RINKTOOL_EXE'"
edits=(o 4 Down 4 2 z Z Down 4)
FILES=(teams.db carteams.db season.db key.db att.db)
files_of() { local name; for name in "${FILES[@]}"; do cat "$1/$name"; done | md5sum; }

type_edits() {
  local k
  for k in "${edits[@]}"; do keys_to "$1" "$k"; settle "$1"; done
}

save_and_quit() {
  keys_to "$1" X
  wait_for "$1" "Are you sure to save?"
  keys_to "$1" y
  wait_for "$1" "Save completed"
  keys_to "$1" z
  settle "$1"
  keys_to "$1" Escape
  [ "$(wait_exit "$1")" = 0 ] || fail "$1: the exit status"
}

# The pane's processes, its shell's descendants, that run the Windows program.
windows_pids() {
  local pids queue pid child
  queue=$(tm display-message -p -t "$1" '#{pane_pid}')
  pids=""
  while [ -n "$queue" ]; do
    pid=${queue%% *}
    [ "$queue" = "$pid" ] && queue="" || queue=${queue#* }
    for child in $(ps -o pid= --ppid "$pid"); do
      queue="$queue${queue:+ }$child"
      tr '\0' ' ' < "/proc/$child/cmdline" 2>/dev/null | grep -qi "rinktool.exe" && pids="$pids $child"
    done
  done
  echo "$pids"
}

twin="$E2E_TMP/twin"
e2e_league "$twin"
start twin "$twin" "$linux_cmd"
wait_for twin "Sorted by name"
type_edits twin
save_and_quit twin

for restorer in windows linux; do
  league="$E2E_TMP/killed-$restorer"
  e2e_league "$league"
  cp -a "$league" "$league.before"
  start "w-$restorer" "$league" "$windows_cmd"
  wait_for "w-$restorer" "Sorted by name"
  type_edits "w-$restorer"
  [ -s "$league/.rinktool-journal" ] || fail "$restorer: the Windows copy wrote no journal"
  pids=$(windows_pids "w-$restorer")
  [ -n "$pids" ] || fail "$restorer: the Windows program's process was not found"
  kill -KILL $pids
  for i in $(seq 1 100); do [ -s "$E2E_TMP/w-$restorer.status" ] && break; sleep 0.1; done
  [ "$(files_of "$league")" = "$(files_of "$league.before")" ] || fail "$restorer: a game file changed before a save"
  cmd=$windows_cmd
  [ "$restorer" = linux ] && cmd=$linux_cmd
  start "r-$restorer" "$league" "$cmd"
  wait_for "r-$restorer" "Restore them?"
  keys_to "r-$restorer" y
  wait_for "r-$restorer" "restored, unsaved until saved"
  settle "r-$restorer"
  save_and_quit "r-$restorer"
  [ "$(files_of "$league")" = "$(files_of "$twin")" ] || fail "$restorer: the restored files differ from the saved run's"
  [ ! -e "$league/.rinktool-journal" ] || fail "$restorer: the save left the journal"
  pass "a killed Windows copy's edits restored by the $restorer copy as a save would have written them"
done
