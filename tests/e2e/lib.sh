# Shared helpers of the end-to-end tests: each test drives the real binary in a private
# tmux server (tmux -L <unique name>) and reads its screen with capture-pane.
# Environment (set by CTest): RINKTOOL, RINKTOOL_SAMPLE, RINKTOOL_EXPORT.
set -euo pipefail

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/rinke2e.XXXXXX")
E2E_ROOT=$E2E_TMP  # E2E_TMP may be moved to a folder of one case; this stays the test's
# Every tmux server of this test is named $E2E_PREFIX-something: unique while the test runs
# (its part comes from the folder mktemp made), so a server of another run is never taken
# for one of ours.
E2E_PREFIX="rinke2e-${E2E_ROOT##*.}"
E2E_SOCKET="$E2E_PREFIX-main"
E2E_SERVERS="$E2E_ROOT/.servers"  # "SHELL-PID NAME" for each server started
E2E_TMUX_DIR="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
# Commands run when the test, or a subshell of it that started a server, exits (e.g. a
# library's detaching of an strace it attached).
E2E_AT_EXIT=""

# Every tmux call of a test goes through here: a call that starts a server notes its name
# and the shell that started it. A subshell that starts one ends its servers when it exits
# (a trap set here), the test's own shell ends every one left when the test exits.
tmux() {
  if [ "${1:-}" = -L ]; then
    local name=$2 i=3 command=""
    while [ "$i" -le $# ]; do  # the command: the first word after the global options
      case ${!i} in
        -[LSfcT]) i=$((i + 2)) ;;
        -*) i=$((i + 1)) ;;
        *) command=${!i}; break ;;
      esac
    done
    case $command in
      new-session|new|start-server|start)
        printf '%s %s\n' "$BASHPID" "$name" >> "$E2E_SERVERS"
        if [ "$BASHPID" != "$$" ] && [ "${E2E_TRAPPED:-}" != "$BASHPID" ]; then
          E2E_TRAPPED=$BASHPID
          trap e2e_subshell_exit EXIT
          trap 'exit 143' TERM
          trap 'exit 130' INT
          trap 'exit 129' HUP
        fi ;;
    esac
  fi
  command tmux "$@"
}

# e2e_end_server NAME: ends the server and, once none answers there, removes the socket
# tmux leaves behind (one still answering keeps it, for the check at the test's end).
e2e_end_server() {
  command tmux -L "$1" kill-server 2>/dev/null || true
  local i
  for i in $(seq 1 20); do
    command tmux -L "$1" list-sessions >/dev/null 2>&1 || { rm -f "$E2E_TMUX_DIR/$1"; return 0; }
    sleep 0.1
  done
  return 0
}

# e2e_end_servers [all]: ends the servers this shell started (with all, every one noted).
e2e_end_servers() {
  [ -s "$E2E_SERVERS" ] || return 0
  local pid name
  while read -r pid name; do  # in this shell, not a pipe's: BASHPID is the caller's
    if [ "${1:-}" = all ] || [ "$pid" = "$BASHPID" ]; then
      if [ -S "$E2E_TMUX_DIR/$name" ]; then e2e_end_server "$name"; fi
    fi
  done < <(sort -u "$E2E_SERVERS")
  return 0
}

e2e_subshell_exit() {
  local status=$?
  eval "$E2E_AT_EXIT" || true
  e2e_end_servers || true
  exit "$status"
}

# e2e_next_server: ends the current server and moves the test onto a fresh name. A new
# server on the name of one just killed may meet the old one still going away ("server
# exited unexpectedly"), so a name is never used twice.
E2E_SERVER_COUNT=0
e2e_next_server() {
  e2e_end_server "$E2E_SOCKET"
  E2E_SERVER_COUNT=$((E2E_SERVER_COUNT + 1))
  E2E_SOCKET="$E2E_PREFIX-main$E2E_SERVER_COUNT"
}

# e2e_live NAME: a server answers on NAME (one that is ending may take a moment: 2 s).
e2e_live() {
  local i
  for i in $(seq 1 20); do
    command tmux -L "$1" list-sessions >/dev/null 2>&1 || return 1
    sleep 0.1
  done
  return 0
}

# The sockets of this test's servers: on its names, or on the names noted.
e2e_sockets() {
  local socket name
  {
    for socket in "$E2E_TMUX_DIR/$E2E_PREFIX"-*; do echo "${socket##*/}"; done
    [ ! -s "$E2E_SERVERS" ] || cut -d' ' -f2- "$E2E_SERVERS"
  } | sort -u | while read -r name; do
    if [ -S "$E2E_TMUX_DIR/$name" ]; then echo "$name"; fi
  done
}

# The servers of this test still running that its own shell did not start: started by a
# subshell that has ended without ending them, or never noted (tmux run around the
# function above, on a name of this test). The test's own shell's are ended by e2e_cleanup.
e2e_servers_left() {
  local name
  for name in $(e2e_sockets); do
    grep -qxF "$$ $name" "$E2E_SERVERS" 2>/dev/null && continue
    if e2e_live "$name"; then echo "$name"; fi
  done
}

# Background jobs still running (a test that failed while they ran): ended, each then
# ending its own servers.
e2e_end_jobs() {
  local pids pid i
  pids=$(jobs -pr)
  [ -n "$pids" ] || return 0
  kill -TERM $pids 2>/dev/null || true
  for i in $(seq 1 50); do
    pids=$(jobs -pr)
    [ -n "$pids" ] || break
    sleep 0.1
  done
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
  wait 2>/dev/null || true
}

# The test ends everything it started, whichever way it leaves; a server of its own that
# it left running fails it.
e2e_cleanup() {
  local status=$? left name
  set +e
  eval "$E2E_AT_EXIT"
  e2e_end_jobs
  left=$(e2e_servers_left)
  e2e_end_servers all
  for name in $left $(e2e_sockets); do e2e_end_server "$name"; done
  if [ -n "$left" ]; then
    echo "FAIL: tmux servers of this test left running:" $left >&2
    [ "$status" != 0 ] || status=1
  fi
  rm -rf "$E2E_ROOT"
  exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# e2e_league DIR [generator args...]: writes a sample league into DIR.
e2e_league() { local dir=$1; shift; "$RINKTOOL_SAMPLE" "$dir" "$@" >/dev/null; }

# e2e_start DIR [COLS ROWS]: starts the program in DIR in an 80x25 pane (or COLSxROWS).
# When the program ends, its exit status is written to $E2E_TMP/status.
e2e_start() {
  local dir=$1 cols=${2:-80} rows=${3:-25}
  rm -f "$E2E_TMP/status"
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x "$cols" -y "$rows" \
    "cd '$dir' && TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'; echo \$? > '$E2E_TMP/status'; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -g remain-on-exit on >/dev/null
}

# e2e_shell [COLS ROWS]: starts an interactive shell pane instead (for terminal checks).
e2e_shell() {
  local cols=${1:-80} rows=${2:-25}
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x "$cols" -y "$rows" \
    "env -i PATH=$PATH HOME=$E2E_TMP TERM=xterm-256color PS1='$ ' bash --norc --noprofile"
}

# e2e_keys KEY...: tmux send-keys names (Up, Home, F1, BSpace, Escape, Enter, C-z) or text.
e2e_keys() { tmux -L "$E2E_SOCKET" send-keys -t main "$@"; }
# e2e_text TEXT: literal text.
e2e_text() { tmux -L "$E2E_SOCKET" send-keys -t main -l "$1"; }

# e2e_screen [-e]: the pane's text (with -e, with colour escapes).
e2e_screen() { tmux -L "$E2E_SOCKET" capture-pane -t main -p "$@"; }

# e2e_settle: waits until the screen stops changing (polls; gives up after 10 s).
e2e_settle() {
  local last="" now i
  for i in $(seq 1 100); do
    now=$(e2e_screen -e)
    if [ "$now" = "$last" ] && [ $i -gt 2 ]; then return 0; fi
    last=$now
    sleep 0.1
  done
}

# e2e_wait_grep GREP-OPTION TEXT: waits (10 s) until grep with that option (-F: TEXT
# anywhere, -xF: TEXT as a whole line) finds TEXT on the screen, else fails.
e2e_wait_grep() {
  local i
  for i in $(seq 1 100); do
    e2e_screen | grep -q "$1" -- "$2" && return 0
    sleep 0.1
  done
  e2e_screen >&2
  fail "screen never showed$([ "$1" = -xF ] && echo " the line"): $2"
}

# e2e_wait_for TEXT: waits until TEXT appears on the screen (10 s), else fails.
e2e_wait_for() { e2e_wait_grep -F "$1"; }

# e2e_wait_line TEXT: like e2e_wait_for, for a whole line of the screen: a command's output,
# not the echo of the command line typed to make it.
e2e_wait_line() { e2e_wait_grep -xF "$1"; }

# e2e_row N: row N (1-based) of the screen.
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_wait_exit: waits for the program to end (10 s) and prints its exit status.
e2e_wait_exit() {
  local i
  for i in $(seq 1 100); do
    [ -s "$E2E_TMP/status" ] && { cat "$E2E_TMP/status"; return 0; }
    sleep 0.1
  done
  fail "program did not end"
}

# e2e_start_args DIR ARG...: like e2e_start (80x25), with the program started in DIR
# with these command-line arguments.
e2e_start_args() {
  local dir=$1; shift
  local args="" a
  for a in "$@"; do args+=" '$a'"; done
  rm -f "$E2E_TMP/status"
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$dir' && TERM=xterm-256color ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'$args; echo \$? > '$E2E_TMP/status'; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -g remain-on-exit on >/dev/null
}
