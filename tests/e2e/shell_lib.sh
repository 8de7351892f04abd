# Helpers of the end-to-end scripts that run the program from a shell in the pane (the
# terminal's and the mouse's tests): tmux's view of the pane, the program's process, its
# start and its exit status. Sourced after lib.sh.

tmx() { tmux -L "$E2E_SOCKET" "$@"; }
pane() { tmx display-message -p -t main "$1"; }

# wait_pane FORMAT VALUE: waits (10 s) until a tmux format of the pane has that value.
wait_pane() {
  local i
  for i in $(seq 1 100); do
    [ "$(pane "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "pane never had $1 = $2 (has $(pane "$1"))"
}

# The program's process, a child of the pane's shell.
program_pid() {
  local i pid
  for i in $(seq 1 50); do
    pid=$(pgrep -P "$(pane '#{pane_pid}')" || true)
    [ -n "$pid" ] && { echo "$pid"; return 0; }
    sleep 0.1
  done
  fail "program not running"
}

# run_in_shell DIR [VAR=VALUE...]: starts the program from the pane's shell.
run_in_shell() {
  local dir=$1; shift
  e2e_text "clear; cd '$dir' && $* ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'"
  e2e_keys Enter
}

# expect_status N: once the program has ended, the shell reports its exit status ($? is
# asked for on its own line: after a stop or a SIGINT the shell drops the rest of a line).
# The answer is a line of its own: the question may be echoed while the program still runs,
# and its echo holds "status=" too.
expect_status() {
  local i
  wait_pane '#{pane_current_command}' bash
  e2e_text 'echo "status=$?"'
  e2e_keys Enter
  for i in $(seq 1 100); do
    e2e_screen | grep -qxE 'status=[0-9]+' && break
    sleep 0.1
  done
  e2e_screen | grep -qx "status=$1" || { e2e_screen >&2; fail "exit status is not $1"; }
}

