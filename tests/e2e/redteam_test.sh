#!/usr/bin/env bash
# Attacks on the saving machinery that got through: root saving a league that an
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

clean_save
for kind in existing new owners; do spawn "root-link-$kind" run_root_follows_link "$kind"; done
wait
failed=0
for run in "${started[@]}"; do
  if [ -f "$results/$run.ok" ]; then echo "ok: $run"; else
    failed=$((failed + 1)); echo "FAIL: $run" >&2; sed 's/^/    /' "$results/$run.out" >&2
  fi
done
[ "$failed" = 0 ] || fail "$failed of ${#started[@]} red-team cases"
pass "${#started[@]} red-team cases: nothing outside the league written, every backup kept in order"
