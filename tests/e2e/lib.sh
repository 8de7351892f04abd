# Shared helpers of the end-to-end tests: each test drives the real binary in a private
# tmux server (tmux -L <unique name>) and reads its screen with capture-pane.
# Environment (set by CTest): RINKTOOL, RINKTOOL_SAMPLE, RINKTOOL_EXPORT.
set -euo pipefail

E2E_SOCKET="rinke2e-$$-$RANDOM"
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/rinke2e.XXXXXX")
e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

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

# e2e_wait_for TEXT: waits until TEXT appears on the screen (10 s), else fails.
e2e_wait_for() {
  local i
  for i in $(seq 1 100); do
    e2e_screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  e2e_screen >&2
  fail "screen never showed: $1"
}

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
