#!/usr/bin/env bash
# V with the real program: for a few filters (players, all teams, goalies) the list on the
# screen is the export's `--format text --where` for the same list, and W's file is the
# export's text byte for byte.
source "$E2E_LIB"
[ -n "${RINKTOOL_EXPORT:-}" ] && [ -x "$RINKTOOL_EXPORT" ] || fail "RINKTOOL_EXPORT is not set to the built tool"

league="$E2E_TMP/league"
e2e_league "$league"
e2e_start "$league"
e2e_wait_for "Sorted by name"
e2e_settle

# filter TEXT: V, the offered text erased, TEXT, Enter.
filter() {
  e2e_keys v
  e2e_wait_for "Filter:"
  local i
  for i in $(seq 1 72); do e2e_keys BSpace; done
  e2e_text "$1"
  e2e_keys Enter
  e2e_wait_for "Filter: $1"
  e2e_settle
}

# check NAME FILTER EXPORT-OPTIONS...: W to NAME; the file equals the export's text, and the
# rows on the screen (from row 5, as many as the screen shows) are the file's entry lines.
check() {
  local name=$1 where=$2
  shift 2
  local expected="$E2E_TMP/$name.expected"
  "$RINKTOOL_EXPORT" --dir "$league" --format text --where "$where" "$@" > "$expected" ||
    fail "export --where '$where' $*"
  e2e_keys w
  e2e_wait_for "Output to: PRN"
  e2e_keys BSpace BSpace BSpace
  e2e_text "$name"
  e2e_keys Enter
  e2e_wait_for "List written to"
  cmp "$league/$name" "$expected" || { diff "$league/$name" "$expected" >&2; fail "W's $name differs from the export's text ($where)"; }
  [ "$(sed -n 1p "$expected")" = "Filter: $where" ] || fail "the title of $name: $(head -1 "$expected")"
  local entries shown
  entries=$(sed -n '3,22p' "$expected" | sed 's/ *$//')
  shown=$(e2e_screen | sed -n '5,24p' | sed 's/ *$//' | sed '/^$/d')
  [ "$shown" = "$entries" ] || { diff <(echo "$shown") <(echo "$entries") >&2; fail "the screen's rows differ from the export's ($where)"; }
  [ -n "$entries" ] || fail "no entry passes '$where': the case shows nothing"
  e2e_keys Down
  e2e_settle
}

filter "GP>=1"
check gp.txt "GP>=1"
pass "one team's players with GP>=1: the screen, W and the export agree"

e2e_keys '*'
e2e_settle
filter "P=D and GP>=1"
check d.txt "P=D and GP>=1" --all
pass "all teams' defensemen: the screen, W and the export agree"

e2e_keys p
e2e_settle
filter "name~a or GP>=5"
check g.txt "name~a or GP>=5" --all --list goalies
pass "all teams' goalies: the screen, W and the export agree"

e2e_keys Escape
e2e_wait_exit >/dev/null
