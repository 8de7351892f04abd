#!/usr/bin/env bash
# Leagues whose folder another account (or an ordinary accident) has prepared against the
# saving machinery: links planted as backup leftovers, old backups, the backup root,
# temporaries and manifests; a clock that moves between runs; a folder shared by a group;
# a folder that can be written but not listed; two copies; a write by another program
# while a save asks its questions; a rename that fails after the commit point. Every case
# runs the real program and checks every byte of the league and of a victim folder outside.
source "$(dirname "$0")/save_lib.sh"

# tree_sum DIR: every entry of DIR with its kind, owner, mode and bytes (a link as itself).
tree_sum() {
  (cd "$1" && find . -mindepth 1 ! -name .rinktool-lock | LC_ALL=C sort | while IFS= read -r f; do
    if [ -L "$f" ]; then echo "link $f -> $(readlink "$f")"
    elif [ -f "$f" ]; then echo "$(stat -c '%U %a' "$f") $(sha256sum < "$f" | cut -c1-16) $f"
    else echo "$(stat -c '%F %U %a' "$f") $f"; fi
  done)
}

# new_victim NAME: a folder outside the league with two files; prints its path.
new_victim() {
  local v="$RUNS/$1.victim"
  mkdir -p "$v/inner"
  echo precious > "$v/a.txt"
  echo also > "$v/inner/b.txt"
  echo "$v"
}

# start_and_quit DIR: the program starts (its notice on row 1) and Esc ends it.
start_and_quit() {
  start_session "$1"
  notice=$(message_row)
  e2e_keys Escape
  [ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
}

# --- links planted where start-up removes leftovers ---------------------------------------
run_leftover_links() {
  local dir victim before_victim before_league
  dir=$(new_league leftover-links); victim=$(new_victim leftover-links)
  mkdir -p "$dir/.rinktool-backup"
  ln -s "$victim" "$dir/.rinktool-backup/.new-AAAAAA"   # a half-made backup folder
  ln -s .. "$dir/.rinktool-backup/.new-BBBBBB"           # ... pointing at the league itself
  ln -s "$victim/a.txt" "$dir/.key.db.CCCCCC"            # a temporary of a save
  before_victim=$(tree_sum "$victim"); before_league=$(tree_sum "$dir")
  start_and_quit "$dir"
  [ "$(tree_sum "$victim")" = "$before_victim" ] || fail "the victim folder changed"
  [ "$(tree_sum "$dir")" = "$before_league" ] || fail "the league changed"
  [[ "$notice" == "Left alone, links or other users': '"*"' and 2 more" ]] || fail "row 1: $notice"
  no_sanitizer_report "$dir"
}

# --- an old backup that is a link, with ten real ones: a save prunes ----------------------
run_pruned_link() {
  local dir victim before_victim
  dir=$(new_league pruned-link); victim=$(new_victim pruned-link)
  mkdir -p "$dir/.rinktool-backup"
  for d in 02 03 04 05 06 07 08 09 10 11; do mkdir "$dir/.rinktool-backup/2000-01-${d}_00-00-00"; done
  ln -s "$victim" "$dir/.rinktool-backup/2000-01-01_00-00-00"
  before_victim=$(tree_sum "$victim")
  start_session "$dir"
  edit_everything
  m=$(save)
  [ "$m" = "Save completed" ] || fail "the save: $m"
  e2e_keys z
  e2e_wait_for "Left alone, a link or another user's: '.rinktool-backup/2000-01-01_00-00-00'"
  e2e_keys z
  quit_session no
  [ "$(tree_sum "$victim")" = "$before_victim" ] || fail "the victim folder changed"
  [ -L "$dir/.rinktool-backup/2000-01-01_00-00-00" ] || fail "the link was removed"
  # Ten of ours are kept: the oldest plain one went, this run's is there.
  [ ! -e "$dir/.rinktool-backup/2000-01-02_00-00-00" ] || fail "the oldest real backup was kept"
  [ "$(find "$dir/.rinktool-backup" -mindepth 1 -maxdepth 1 -type d | wc -l)" = 10 ] || fail "not ten backups"
  no_sanitizer_report "$dir"
}

# --- the backup root itself is a link --------------------------------------------------------
run_root_link() {
  local dir victim before_victim
  dir=$(new_league root-link); victim=$(new_victim root-link)
  ln -s "$victim" "$dir/.rinktool-backup"
  before_victim=$(tree_sum "$victim")
  start_session "$dir"
  edit_everything
  m=$(save)
  [ "$m" = "Couldn't make the backup: '.rinktool-backup' is a link or another user's" ] || fail "the save: $m"
  for name in "${ORDER[@]}"; do [ "$(state_of "$dir" "$name")" = old ] || fail "$name written"; done
  e2e_keys z
  quit_session yes n
  [ "$(tree_sum "$victim")" = "$before_victim" ] || fail "the victim folder changed"
  no_sanitizer_report "$dir"
}

# --- manifests outside the rule: nothing renamed, the start refuses and says what to do -----
run_manifest() {
  local kind=$1 dir victim before_victim before_league err
  dir=$(new_league "manifest-$kind"); victim=$(new_victim "manifest-$kind")
  printf 'new' > "$dir/.key.db.Xy34Zw"
  printf 'new' > "$victim/.a.txt.Xy34Zw"
  local hash="$(printf 'new' | python3 -c 'import sys
h=0xcbf29ce484222325
for b in sys.stdin.buffer.read(): h=((h^b)*0x100000001b3)&0xffffffffffffffff
print("%016x"%h)')"
  case $kind in
    absolute) printf 'rinktool-save 2\0%s\0.a.txt.Xy34Zw\0003\0%s\0end\0' "$victim/a.txt" "$hash" ;;
    parent)   printf 'rinktool-save 2\0../%s/a.txt\0.a.txt.Xy34Zw\0003\0%s\0end\0' "$(basename "$victim")" "$hash" ;;
    unknown)  printf 'rinktool-save 2\0notes.txt\0.notes.txt.Xy34Zw\0003\0%s\0end\0' "$hash" ;;
    missing)  printf 'rinktool-save 2\0att.db\0.att.db.Qq99Rr\0003\0%s\0end\0' "$hash" ;;
    garbage)  head -c 200 /dev/urandom ;;
    foreign)  printf 'rinktool-save 2\0key.db\0.key.db.Xy34Zw\0003\0%s\0end\0' "$hash" ;;
  esac > "$dir/.rinktool-save"
  [ "$kind" = foreign ] && chown 65534:65534 "$dir/.rinktool-save"
  before_victim=$(tree_sum "$victim"); before_league=$(tree_sum "$dir")
  err=$(cd "$dir" && ASAN_OPTIONS=detect_leaks=0 "$RINKTOOL" 2>&1 </dev/null >/dev/null) && fail "the start did not refuse"
  [ "$(tree_sum "$victim")" = "$before_victim" ] || fail "the victim folder changed"
  [ "$(tree_sum "$dir")" = "$before_league" ] || fail "the league changed"
  case $kind in
    missing) [[ "$err" == *"The last save was interrupted and can't be completed ('att.db')"* ]] || fail "message: $err" ;;
    foreign) [[ "$err" == *"'.rinktool-save' is a link or another user's"*"move it out of the league folder"* ]] || fail "message: $err" ;;
    *) [[ "$err" == *"'.rinktool-save' is not a save of this program's"*"move it out of the league folder"* ]] || fail "message: $err" ;;
  esac
}

# --- the clock moves between runs: the newest backup is the last run's ----------------------
# back: ten runs, then one whose clock is ten hours behind (its name sorts before every other);
# forward: one run ten hours ahead, then ten ordinary ones (its name sorts after every other).
run_clock_shift() {
  local direction=$1 dir i
  dir=$(new_league "clock-$direction")
  for i in $(seq 1 11); do
    local tz="UTC-5"
    if [ "$direction" = back ] && [ "$i" = 11 ]; then tz="UTC+5"; fi
    if [ "$direction" = forward ] && [ "$i" = 1 ]; then tz="UTC-15"; fi
    ( SESSION=$i start_session "$dir" env TZ=$tz
      e2e_keys Right Enter BSpace BSpace; e2e_keys "$((10 + i))"; e2e_keys Enter
      e2e_settle
      m=$(save); [ "$m" = "Save completed" ] || fail "save $i: $m"
      e2e_keys z; quit_session no ) || fail "run $i"
  done
  local newest
  newest=$(grep -l '^11$' "$dir"/.rinktool-backup/*/.sequence) || fail "the last run's backup is gone"
  [ "$(find "$dir/.rinktool-backup" -mindepth 1 -maxdepth 1 -type d | wc -l)" = 10 ] || fail "not ten backups"
  grep -q '^1$' "$dir"/.rinktool-backup/*/.sequence && fail "the oldest backup was kept"
  # It holds key.db as the tenth run left it.
  [ -f "$(dirname "$newest")/key.db" ] || fail "the newest backup lacks key.db"
}

# --- the lock's file is removed while a copy holds it: a second copy is still read-only ------
run_lock_removed() {
  local dir
  dir=$(new_league lock-removed)
  ( SESSION=a start_session "$dir"
    rm "$dir/.rinktool-lock"
    ( SESSION=b start_session "$dir"
      [ "$(message_row)" = "Read-only: another copy of the program has this league open" ] || fail "second copy: $(message_row)"
      e2e_keys Escape; [ "$(e2e_wait_exit)" = 0 ] ) || fail "the second copy"
    # The first copy still saves (its lock is taken again on a new file).
    edit_everything
    m=$(save); [ "$m" = "Save completed" ] || fail "the first copy's save: $m"
    e2e_keys z; quit_session no ) || fail "the first copy"
}

# --- a league shared by a group: each member saves in turn -----------------------------------
run_group() {
  local dir
  dir=$(new_league group)
  chown -R 0:4242 "$dir"; chmod 2775 "$dir"; chmod 664 "$dir"/*
  local member
  for member in 65501 65502 65501; do
    ( SESSION=$member start_session "$dir" setpriv --reuid=$member --regid=$member --groups=4242
      e2e_keys Right Enter BSpace BSpace; e2e_keys "${member: -2}"; e2e_keys Enter; e2e_settle
      m=$(save); [ "$m" = "Save completed" ] || fail "member $member: $m"
      e2e_keys z; quit_session no ) || fail "member $member"
  done
  [ "$(stat -c %a "$dir/.rinktool-backup")" = 2775 ] || fail "backup root mode $(stat -c %a "$dir/.rinktool-backup")"
  [ "$(find "$dir/.rinktool-backup" -mindepth 1 -maxdepth 1 -type d ! -group 4242 | wc -l)" = 0 ] || fail "a backup of another group"
}

# --- a folder that can be written but not listed ---------------------------------------------
run_unlistable() {
  local dir
  dir=$(new_league unlistable)
  chown -R 65534:65534 "$dir"; chown 0:0 "$dir"; chmod 0733 "$dir"
  ( start_session "$dir" "${NOBODY[@]}"
    message_row | grep -qE "Read-only|Couldn't lock" && fail "row 1 at start: $(message_row)"
    ( SESSION=2 start_session "$dir" "${NOBODY[@]}"
      [ "$(message_row)" = "Read-only: another copy of the program has this league open" ] || fail "second copy: $(message_row)"
      e2e_keys Escape; [ "$(e2e_wait_exit)" = 0 ] ) || fail "the second copy"
    e2e_keys Escape; [ "$(e2e_wait_exit)" = 0 ] ) || fail "the first copy"
}

# --- a read-only copy saves once the other copy has quit ---------------------------------------
run_readonly_after_quit() {
  local dir
  dir=$(new_league readonly-after)
  ( SESSION=a start_session "$dir"
    first_socket=$E2E_SOCKET first_tmp=$E2E_TMP
    ( SESSION=b start_session "$dir"
      [ "$(message_row)" = "Read-only: another copy of the program has this league open" ] || fail "row 1: $(message_row)"
      e2e_keys z
      # The first copy quits without a change; the first edit takes the lock.
      E2E_SOCKET=$first_socket E2E_TMP=$first_tmp e2e_keys Escape
      E2E_SOCKET=$first_socket E2E_TMP=$first_tmp e2e_wait_exit >/dev/null
      edit_everything
      m=$(save); [ "$m" = "Save completed" ] || fail "the read-only copy's save: $m"
      e2e_keys z; quit_session no ) || fail "copy b"
) || fail "copy a"
  for name in "${ORDER[@]}"; do [ "$(state_of "$dir" "$name")" = new ] || fail "$name not saved"; done
}

# --- another program writes a file while a question is on the screen -------------------------
run_question_window() {
  local dir
  dir=$(new_league window)
  ( start_session "$dir"
    edit_everything
    printf 'G' | dd of="$dir/att.00" bs=1 seek=9 conv=notrunc 2>/dev/null   # the game wrote a set file
    e2e_keys X; e2e_wait_for "Are you sure to save?"; e2e_keys y
    e2e_wait_for "'att.00' was changed by another program. Overwrite?"
    printf 'G' | dd of="$dir/season.db" bs=1 seek=9 conv=notrunc 2>/dev/null  # and now a main file
    cp "$dir/season.db" "$dir.season.game"
    e2e_keys y
    e2e_wait_for "'season.db' was changed by another program. Overwrite?"
    e2e_keys n
    e2e_settle
    cmp -s "$dir/season.db" "$dir.season.game" || fail "season.db was overwritten unasked"
    for name in teams.db carteams.db key.db att.db teams.00 carteams.00 season.00 key.00; do
      [ "$(state_of "$dir" "$name")" = old ] || fail "$name written by a save that was declined"
    done
    # A write while "Are you sure to save?" is up is asked about too.
    e2e_keys X; e2e_wait_for "Are you sure to save?"
    printf 'G' | dd of="$dir/key.00" bs=1 seek=9 conv=notrunc 2>/dev/null
    cp "$dir/key.00" "$dir.key.game"
    e2e_keys y
    e2e_wait_for "'season.db' was changed by another program. Overwrite?"  # (in the order of writing)
    e2e_keys y
    e2e_wait_for "'key.00' was changed by another program. Overwrite?"
    e2e_keys n
    e2e_settle
    cmp -s "$dir/key.00" "$dir.key.game" || fail "key.00 was overwritten unasked"
    for name in teams.db carteams.db key.db att.db teams.00 carteams.00 season.00; do
      [ "$(state_of "$dir" "$name")" = old ] || fail "$name written by the second declined save"
    done
    quit_session yes n ) || fail "the session"
}

# --- a rename fails after the commit point, then the next save of the run -----------------
# (The traced renames: the manifest, then teams.db, then carteams.db, which fails.)
run_second_save_after_failure() {
  local dir
  dir=$(new_league second-save)
  ( start_session "$dir"
    edit_everything
    e2e_keys X; e2e_wait_for "Are you sure to save?"
    attach_strace "$dir" "$dir.strace" -e trace=rename -e inject=rename:error=EIO:when=3+
    e2e_keys y
    e2e_wait_for "Press any key to continue"
    [ "$(message_row)" = "Write error on file 'carteams.db'" ] || fail "the failed save: $(message_row)"
    detach_strace
    # Past the commit point the backup holds every file's old bytes.
    for name in "${ORDER[@]}"; do
      cmp -s "$dir"/.rinktool-backup/*/"$name" "$old/$name" || fail "the backup of $name"
    done
    e2e_keys z
    e2e_keys Right Enter BSpace BSpace 5 5 Enter; e2e_settle
    e2e_keys X; e2e_wait_for "Are you sure to save?"; e2e_keys y
    e2e_wait_for "Press any key to continue"
    [ "$(message_row)" = "Save completed" ] || fail "the second save: $(message_row)"
    e2e_keys z; quit_session no ) || fail "the session"
  [ ! -e "$dir/.rinktool-save" ] || fail "the manifest is left"
  # (The second edit changed season.db again.)
  for name in teams.db carteams.db key.db att.db teams.00 key.00; do [ "$(state_of "$dir" "$name")" = new ] || fail "$name"; done
}

clean_save
for kind in absolute parent unknown missing garbage foreign; do spawn "manifest-$kind" run_manifest "$kind"; done
spawn leftover-links run_leftover_links
spawn pruned-link run_pruned_link
spawn root-link run_root_link
spawn clock-back run_clock_shift back
spawn clock-forward run_clock_shift forward
spawn lock-removed run_lock_removed
spawn group run_group
spawn unlistable run_unlistable
spawn readonly-after run_readonly_after_quit
spawn window run_question_window
spawn second-save run_second_save_after_failure
wait
report_runs "hostile folders"
pass "${#started[@]} hostile folders: nothing outside the league touched, every save as one set"
