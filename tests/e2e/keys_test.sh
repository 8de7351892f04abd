# Stray keys in every common terminal: for each TERM two copies of the program run side
# by side on copies of one league, a with the plain keys, b with the same keys modified
# by Shift, Ctrl or Alt (which act as the plain key) and with keys that must do nothing
# (Alt+letters, and anything inside a prompt but its own keys). After every key the two
# screens must be the same. At the end both still hold their unsaved edit, the quit
# question comes, n ends them with status 0, and no game file was written.
source "$E2E_LIB"

TERMS=(xterm xterm-256color screen screen-256color tmux-256color linux vt100)

league="$E2E_TMP/league"
e2e_league "$league"

# One run per TERM, all at once, each in a tmux server of its own.
run_term() {
  local term=$1
  local sock="$E2E_SOCKET-$term" dir="$E2E_TMP/$term" step=0
  tmx() { tmux -L "$sock" "$@"; }
  shot() { tmx capture-pane -p -t "$1"; }
  die() {
    echo "FAIL [$term] step $step: $*" >&2
    echo "--- a:" >&2; shot a >&2 || true
    echo "--- b:" >&2; shot b >&2 || true
    exit 1
  }
  # same: waits until both screens are alike and settled (5 s), else fails.
  same() {
    local i sa sb last=""
    sleep 0.08
    for i in $(seq 1 100); do
      sa=$(shot a); sb=$(shot b)
      if [ "$sa" = "$sb" ] && [ "$sa" = "$last" ]; then return 0; fi
      last=$sa
      [ "$sa" = "$sb" ] || last=""
      sleep 0.05
    done
    die "$1"
  }
  # pair PLAIN MODIFIED...: a gets PLAIN, b the same key modified, one at a time.
  pair() {
    local plain=$1 m; shift
    for m in "$@"; do
      step=$((step + 1))
      tmx send-keys -t a "$plain"; tmx send-keys -t b "$m"
      same "$m acted unlike $plain"
    done
  }
  # stray KEY...: b alone gets each key, which must change nothing.
  stray() {
    local k
    for k in "$@"; do
      step=$((step + 1))
      tmx send-keys -t b "$k"
      same "$k changed the screen"
    done
  }
  both() { tmx send-keys -t a "$@"; tmx send-keys -t b "$@"; }
  wait_text() {
    local i
    for i in $(seq 1 100); do
      shot "$1" | grep -qF -- "$2" && return 0
      sleep 0.1
    done
    die "$1 never showed: $2"
  }

  mkdir -p "$dir"
  for s in a b; do
    cp -r "$league" "$dir/$s"
    tmx -f /dev/null new-session -d -s "$s" -x 80 -y 25 \
      "cd '$dir/$s' && env TERM=$term ASAN_OPTIONS=detect_leaks=0 '$RINKTOOL'; echo \$? > '$dir/$s.status'; sleep 600"
  done
  wait_text a "players Statistics"
  wait_text b "players Statistics"

  # (F1 is no stray: it shows the keys of a prompt, below.)
  local strays=(C-Up S-Down M-Left C-Right S-Home C-End M-PgUp C-PgDn S-F3 C-F5 M-F10 F11
                F12 S-F12 IC DC C-IC S-DC M-y M-q M-x M-n M-1 M-5 M-Enter M-Escape M-Space)

  # A number prompt (games played): stray keys reach it as nothing at all.
  both Right Right Right Enter
  wait_text a "(Min "; wait_text b "(Min "
  stray "${strays[@]}" Up Down Left Right Home End PgUp PgDn
  both F1
  wait_text a "Keys of a prompt"; same "prompt help"
  both F2
  same "prompt help closed"
  both 5
  same "digit typed"
  both Enter
  same "number entered"

  # A text prompt (the first name).
  both Left Enter
  wait_text a "First name:"; wait_text b "First name:"
  stray "${strays[@]}" Up Down Home End
  both x
  same "letter typed"
  both BSpace Enter
  wait_text a "Last name:"; wait_text b "Last name:"
  stray M-y C-Left F12
  both Enter
  same "name entered"

  # The list: the known keys with Shift, Ctrl and Alt act as the plain keys.
  local k
  for k in Up Down Left Right PgUp PgDn Home End IC DC; do pair "$k" "S-$k" "C-$k" "M-$k"; done
  for k in F2 F4 F5 F6 F7 F8 F9 F10 F11 F12; do pair "$k" "S-$k" "C-$k" "M-$k"; done
  # F1 shows the help and F3 asks what to find; Esc closes either.
  local m
  for k in F1 F3; do
    for m in "S-$k" "C-$k" "M-$k"; do
      step=$((step + 1))
      tmx send-keys -t a "$k"; tmx send-keys -t b "$m"
      same "$m acted unlike $k"
      both Escape
      same "Esc after $m"
    done
  done
  stray M-y M-q M-x M-n M-i M-o M-p M-s M-1 M-2 M-5 M-6 M-Enter M-Escape M-BSpace

  # The Ratings page, where digits change ratings: Alt+digits and Ctrl+Right stay harmless.
  both o
  same "Ratings page"
  wait_text b "Ratings"
  stray M-1 M-2 M-5 M-6 M-3 M-4 M-7
  pair Right C-Right M-Right
  pair Left S-Left

  # The schedule (arrows step days and months; Esc leaves it) and the line editor (arrows
  # move its cursors; Esc leaves it): the same rules.
  both s
  wait_text a "Sun"; same "schedule"
  pair Right C-Right S-Right
  pair Up M-Up
  stray M-y M-q M-x F11 S-F12 C-Home M-Escape M-Enter
  both Escape
  wait_text a "players Ratings"; same "back from the schedule"
  both l
  same "line editor"
  pair Down C-Down M-Down
  pair Right S-Right
  stray M-x M-y M-c C-F2 M-Escape M-Space
  pair F1 C-F1
  wait_text a "Keys of the line editor"
  both Escape
  same "line editor help closed"
  both Escape
  wait_text a "players Ratings"; same "back from the line editor"

  # Quit: the question comes (the edit is unsaved still) and n ends with status 0.
  local s
  for s in a b; do
    tmx send-keys -t $s Escape
    wait_text $s "Do you want to save changes?"
    tmx send-keys -t $s n
  done
  # Quitting with n keeps the unsaved edits' journal in the backup folder; no game file is written.
  for s in a b; do
    local i
    for i in $(seq 1 100); do [ -s "$dir/$s.status" ] && break; sleep 0.1; done
    [ "$(cat "$dir/$s.status" 2>/dev/null)" = 0 ] || die "$s ended with status $(cat "$dir/$s.status" 2>/dev/null)"
    diff -r -x .rinktool-lock -x .rinktool-backup "$league" "$dir/$s" >/dev/null || die "$s wrote a game file"
  done
  e2e_end_server "$sock"
  echo "ok: $term: $step stray and modified keys"
}

pids=()
for term in "${TERMS[@]}"; do
  run_term "$term" > "$E2E_TMP/$term.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then failed=1; fi
  cat "$E2E_TMP/${TERMS[$i]}.log"
done
[ $failed = 0 ] || fail "stray keys acted"
pass "stray keys in ${#TERMS[@]} terminals"
