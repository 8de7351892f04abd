#!/usr/bin/env bash
# Whom saving trusts: root saving a league that an
# unprivileged account prepared, and members of a group that shares a league. Each case
# runs the real program and checks what must not have changed.
source "$(dirname "$0")/save_lib.sh"

# root_victim NAME: a folder of root's outside every league, with one private file;
# prints its path.
root_victim() {
  local v="$RUNS/$1.rootvictim"
  mkdir -p "$v"
  chmod 755 "$v"
  echo "root's own" > "$v/private"
  chmod 600 "$v/private"
  echo "$v"
}

# hostile_league NAME: a fresh league that uid 65534 owns, folder and files, as one prepared
# on that account and opened by root; prints its folder.
hostile_league() {
  local dir
  dir=$(new_league "$1")
  chown -R 65534:65534 "$dir"
  echo "$dir"
}

# --- root saves; a save-set file is the preparer's link ---------------------------------------
# kind existing: to root's private file elsewhere; kind new: to a name not there yet in
# root's folder. Either way the save may write only inside the league, and refuses.
# kind owners: to a file of the preparer's own elsewhere; that one is the league's, saved.
run_root_follows_link() {
  local kind=$1 dir victim before
  dir=$(hostile_league "root-link-$kind"); victim=$(root_victim "root-link-$kind")
  local target="$victim/private"
  [ "$kind" = new ] && target="$victim/planted"
  if [ "$kind" = owners ]; then
    target="$RUNS/root-link-owners.att.00"
    cp "$dir/att.00" "$target"; chown 65534:65534 "$target"
  fi
  rm "$dir/att.00"
  setpriv --reuid=65534 --regid=65534 --clear-groups ln -s "$target" "$dir/att.00"
  before=$(cd "$victim" && ls -lA --time-style=+ && sha256sum ./*)
  ( start_session "$dir"
    edit_everything
    e2e_keys X; e2e_wait_for "Are you sure to save?"; e2e_keys y
    m=$(answer_save)
    if [ "$kind" = owners ]; then
      [ "$m" = "Save completed" ] || fail "the save: $m"
      cmp -s "$target" "$new/att.00" || fail "the preparer's own file was not saved"
      [ -L "$dir/att.00" ] || fail "the link was replaced"
    else
      [ "$m" = "Couldn't open 'att.00' for writing" ] || fail "the save: $m"
      for name in "${ORDER[@]}"; do [ "$name" = att.00 ] || [ "$(state_of "$dir" "$name")" = old ] || fail "$name written"; done
    fi
    e2e_keys z
    e2e_settle
    e2e_keys Escape; e2e_settle
    if e2e_screen | grep -q "Do you want to save changes?"; then e2e_keys n; fi
    e2e_wait_exit >/dev/null ) || fail "the session"
  [ "$(cd "$victim" && ls -lA --time-style=+ && sha256sum ./*)" = "$before" ] ||
    fail "root's folder outside the league was written through the preparer's link: $(ls -lA "$victim")"
  no_sanitizer_report "$dir"
}

# group_league NAME: a fresh league shared by group 4242 (folder 2775 root:4242, files 664);
# prints its folder.
group_league() {
  local dir
  dir=$(new_league "$1")
  chown -R 0:4242 "$dir"; chmod 2775 "$dir"; chmod 664 "$dir"/*
  echo "$dir"
}
member() { local m=$1; shift; setpriv --reuid="$m" --regid="$m" --groups=4242 "$@"; }

# --- a group league: the backups of one member are in the order of every member's --------------
# Member 65501 made nine backups (sequence 2 to 10); member 65502 the oldest, sequence 1, while
# the clock was ahead (its name is the latest). When 65502 saves, the oldest by sequence goes.
run_group_backup_order() {
  local dir root
  dir=$(group_league group-order); root="$dir/.rinktool-backup"
  member 65501 mkdir -m 2775 "$root"
  local d
  for d in 02 03 04 05 06 07 08 09 10; do
    member 65501 mkdir -m 2775 "$root/2000-01-${d}_00-00-00"
    member 65501 sh -c "umask 002; echo $((10#$d)) > '$root/2000-01-${d}_00-00-00/.sequence'"
  done
  member 65502 mkdir -m 2775 "$root/2000-01-20_00-00-00"
  member 65502 sh -c "umask 002; echo 1 > '$root/2000-01-20_00-00-00/.sequence'"
  ( start_session "$dir" setpriv --reuid=65502 --regid=65502 --groups=4242
    e2e_keys Right Enter BSpace BSpace 4 4 Enter; e2e_settle
    m=$(save); [ "$m" = "Save completed" ] || fail "the save: $m"
    e2e_keys z; quit_session no ) || fail "the session"
  [ ! -e "$root/2000-01-20_00-00-00" ] || fail "the oldest backup (sequence 1) was kept"
  [ -e "$root/2000-01-02_00-00-00" ] || fail "another member's backup (sequence 2) was pruned before the oldest"
  [ "$(find "$root" -mindepth 1 -maxdepth 1 -type d | wc -l)" = 10 ] || fail "not ten backups"
  [ "$(cat "$root"/20[1-9][0-9]-*/.sequence)" = 11 ] ||
    fail "the new backup's sequence is not after every member's: $(cat "$root"/*/.sequence | tr '\n' ' ')"
}

# --- a group league: a member's save was stopped past its commit point; another member opens it ---
# The manifest and the temporary are the first member's (as a killed save leaves them); the
# second member completes the save, as the manifest's sharing with the group promises.
run_group_completes() {
  local dir
  dir=$(group_league group-complete)
  member 65501 sh -c "umask 002; cp '$dir/key.db' '$dir/.key.db.Ab12Cd' &&
    printf 'Q' | dd of='$dir/.key.db.Ab12Cd' bs=1 seek=100 conv=notrunc 2>/dev/null"
  local size hash
  size=$(stat -c %s "$dir/.key.db.Ab12Cd")
  hash=$(python3 -c 'import sys
h=0xcbf29ce484222325
for b in open(sys.argv[1],"rb").read(): h=((h^b)*0x100000001b3)&0xffffffffffffffff
print("%016x"%h)' "$dir/.key.db.Ab12Cd")
  cp "$dir/.key.db.Ab12Cd" "$dir.key.new"
  member 65501 sh -c "umask 002; printf 'rinktool-save 2\0key.db\0.key.db.Ab12Cd\0%s\0%s\0end\0' $size $hash > '$dir/.rinktool-save'"
  ( start_session "$dir" setpriv --reuid=65502 --regid=65502 --groups=4242
    notice=$(message_row)
    e2e_keys Escape; [ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
    [ "$notice" = "The last save was interrupted; it has been completed" ] || fail "row 1: $notice" ) ||
    fail "the second member"
  [ ! -e "$dir/.rinktool-save" ] || fail "the other member's save was not completed"
  cmp -s "$dir/key.db" "$dir.key.new" || fail "key.db does not hold the completed save"
}

clean_save
for kind in existing new owners; do spawn "root-link-$kind" run_root_follows_link "$kind"; done
spawn group-order run_group_backup_order
spawn group-complete run_group_completes
wait
report_runs "trust cases"
pass "${#started[@]} trust cases: nothing outside the league written, every backup kept in order"
