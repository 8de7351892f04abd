# Helpers of the Wine end-to-end tests: panes of one private tmux server that run the Linux
# and the Windows programs side by side. Sourced after $E2E_LIB.

tm() { tmux -L "$E2E_SOCKET" "$@"; }

# start SESSION DIR COMMAND: runs COMMAND in DIR in an 80x25 pane; its status goes to
# $E2E_TMP/SESSION.status.
start() {
  local session=$1 dir=$2 command=$3
  if tm has-session 2>/dev/null; then
    tm new-session -d -s "$session" -x 80 -y 25 \
      "cd '$dir' && $command; echo \$? > '$E2E_TMP/$session.status'; sleep 600"
  else
    tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
      "cd '$dir' && $command; echo \$? > '$E2E_TMP/$session.status'; sleep 600"
  fi
}
screen_of() { tm capture-pane -t "$1" -p; }
keys_to() { local s=$1; shift; tm send-keys -t "$s" "$@"; }

# settle SESSION: waits until the pane has not changed for half a second (Wine's console
# writes to the terminal a little after the program), at most 15 s.
settle() {
  local last="" now same=0 i
  for i in $(seq 1 150); do
    now=$(tm capture-pane -t "$1" -p -e)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    [ $same -ge 5 ] && return 0
    last=$now
    sleep 0.1
  done
}
wait_for() {
  local i
  for i in $(seq 1 150); do
    screen_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  screen_of "$1" >&2
  fail "$1 never showed: $2"
}
wait_exit() {
  local i
  for i in $(seq 1 150); do
    [ -s "$E2E_TMP/$1.status" ] && { cat "$E2E_TMP/$1.status"; return 0; }
    sleep 0.1
  done
  fail "$1 did not end"
}
