#!/usr/bin/env bash
# rinktool-export on the sample league: the text output is what the editor's W writes for
# the same list (the real editor driven in tmux), CSV and JSON are well formed and hold the
# rows' values, sorting goes both ways with ties in name order, and the game files are
# never touched.
source "$E2E_LIB"

[ -n "${RINKTOOL_EXPORT:-}" ] && [ -x "$RINKTOOL_EXPORT" ] || fail "RINKTOOL_EXPORT is not set to the built tool"

league="$E2E_TMP/league"
e2e_league "$league"
export_() { "$RINKTOOL_EXPORT" --dir "$league" "$@"; }

# Fingerprints of the game files: contents and modification times.
fingerprint() { (cd "$league" && for f in *.db *.old; do echo "$f $(sha256sum <"$f") $(stat -c %Y.%y "$f")"; done); }
before=$(fingerprint)

# --- text output against the editor's W -----------------------------------------------
e2e_start "$league"
e2e_wait_for "Sorted by name (ascending order) (position)"

# editor_w NAME: writes the shown list with W into the league folder as NAME.
editor_w() {
  e2e_keys w
  e2e_wait_for "Output to: PRN"
  e2e_keys BSpace BSpace BSpace
  e2e_text "$1"
  e2e_keys Enter
  local i
  for i in $(seq 1 100); do [ -s "$league/$1" ] && break; sleep 0.1; done
  e2e_settle
  [ -s "$league/$1" ] || fail "W wrote no $1"
}

# compare_w NAME ARGS...: the tool's text output with ARGS equals the editor's file NAME.
compare_w() {
  local name=$1; shift
  export_ "$@" >"$E2E_TMP/$name.export" || fail "export $* failed"
  cmp -s "$league/$name" "$E2E_TMP/$name.export" ||
    { diff "$league/$name" "$E2E_TMP/$name.export" | head -20 >&2; fail "text output differs from W: $*"; }
  pass "text output equals W for: ${*:-the start-up list}"
}

editor_w w0.txt
compare_w w0.txt

# All teams' skaters, play-offs, by goals, descending.
e2e_keys '*' u '>' '>' /
e2e_wait_for "Sorted by goals (descending order)"
e2e_row 1 | grep -q "Play-offs All (" || fail "title: $(e2e_row 1)"
editor_w w1.txt
compare_w w1.txt --all --playoffs --sort goals --desc

# The same, back to the regular season and ascending, in Changes mode.
e2e_keys u / i
e2e_wait_for "Sorted by goals (ascending order)"
e2e_row 1 | grep -q "Changes All (" || fail "title: $(e2e_row 1)"
editor_w w2.txt
compare_w w2.txt --all --changes --sort G

# The goalies of the next team in name order, ratings page.
e2e_keys i '*' p + o
e2e_wait_for "goalies Ratings "
editor_w w3.txt
code=$(awk 'NR == 2 { print $2 }' "$league/w3.txt")
[ -n "$code" ] || fail "no team code in the goalie list"
compare_w w3.txt --list goalies --team "$(echo "$code" | tr 'A-Z' 'a-z')" --page 2

# The teams, second statistics page, Changes, sorted by penalty minutes (column 15).
e2e_keys p o i
for _ in $(seq 15); do e2e_keys '>'; done
e2e_wait_for "Sorted by penalty minutes (ascending order)"
e2e_row 1 | grep -q "teams Statistics (Page 2) Changes" || fail "title: $(e2e_row 1)"
editor_w w4.txt
compare_w w4.txt --list teams --page 2 --changes --sort PIM

e2e_keys Escape
[ "$(e2e_wait_exit)" = 0 ] || fail "the editor's exit status"
rm -f "$league"/w?.txt

# --- CSV ------------------------------------------------------------------------------
export_ --all --format csv --output "$E2E_TMP/players.csv" || fail "csv export"
rows=$(wc -l <"$E2E_TMP/players.csv")
crlf=$(grep -c $'\r$' "$E2E_TMP/players.csv")
[ "$rows" = "$crlf" ] || fail "CSV lines without CRLF ($crlf of $rows)"
text_rows=$(export_ --all | wc -l)
[ "$rows" = "$text_rows" ] || fail "CSV has $rows lines, the text list $text_rows"
head -1 "$E2E_TMP/players.csv" | grep -q '^team,position,jersey number,name,games played,' ||
  fail "CSV header: $(head -1 "$E2E_TMP/players.csv")"
# Every record has the 29 columns, the key, the name's two fields and what the file holds
# (the sample's names hold no commas or quotes).
fields=$(tr -d '\r' <"$E2E_TMP/players.csv" | awk -F, '{ print NF }' | sort -u)
[ "$fields" = 33 ] || fail "CSV field counts: $fields"
head -1 "$E2E_TMP/players.csv" | tr -d '\r' | grep -q ',face-offs,key,first_name,last_name,values$' || fail "CSV key column"
iconv -f UTF-8 -t UTF-8 "$E2E_TMP/players.csv" >/dev/null || fail "CSV is not UTF-8"
pass "CSV: header, 29 fields, the key, the name's fields and the values per record, CRLF, UTF-8"

# Goals (column 6) in the CSV are the G column of the text rows, row by row.
paste -d' ' <(export_ --all | tail -n +2 | cut -c36- | awk '{ print $2 }') \
            <(tail -n +2 "$E2E_TMP/players.csv" | tr -d '\r' | awk -F, '{ print $6 }') |
  awk '$1 != $2 { bad = 1 } END { exit bad }' || fail "CSV goals differ from the rows"
pass "CSV values are the rows' values"

# --- sorting: both directions, ties in name order --------------------------------------
check_order() {  # check_order DIRECTION: CSV sorted by goals, ties by last then first name
  local dir=$1 args=(--all --format csv --sort goals)
  [ "$dir" = desc ] && args+=(--desc)
  export_ "${args[@]}" | tail -n +2 | tr -d '\r' |
    awk -F, -v desc="$([ "$dir" = desc ] && echo 1 || echo 0)" '
      { split($4, n, " "); last = n[length(n)]; first = n[1]; key = $6 + 0
        if (NR > 1) {
          if (desc ? key > pkey : key < pkey) { print "order by goals broken at " NR; exit 1 }
          if (key == pkey) {
            c = (last < plast) ? -1 : (last > plast) ? 1 : (first < pfirst) ? -1 : (first > pfirst) ? 1 : 0
            if (desc ? c > 0 : c < 0) { print "tie not in name order at " NR ": " $4; exit 1 }
          }
        }
        pkey = key; plast = last; pfirst = first }' || fail "sorted $dir"
}
LC_ALL=C check_order asc
LC_ALL=C check_order desc
pass "sorting by goals both ways keeps ties in name order"

# --- JSON -----------------------------------------------------------------------------
json_ok() {
  if command -v python3 >/dev/null; then python3 -c 'import json, sys; json.load(sys.stdin)'
  elif command -v jq >/dev/null; then jq -e . >/dev/null
  else fail "python3 or jq is needed to check the JSON"; fi
}
for args in "--list players --all" "--list goalies --all --playoffs" "--list teams --changes" \
            "--list teams --playoffs --changes --page 2"; do
  # shellcheck disable=SC2086
  export_ $args --format json | json_ok || fail "invalid JSON for $args"
done
count=$(export_ --list teams --format json | grep -c '"team_index": ')
[ "$count" = "$(($(export_ --list teams | wc -l) - 1))" ] || fail "JSON team count $count"
pass "JSON is valid for every kind, play-offs and Changes"

# --- errors ---------------------------------------------------------------------------
expect_error() {  # expect_error STATUS TEXT ARGS...
  local status=$1 text=$2 got; shift 2
  set +e; export_ "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"; got=$?; set -e
  [ "$got" = "$status" ] || fail "exit $got (not $status) for $*"
  [ ! -s "$E2E_TMP/out" ] || fail "output on error for $*"
  grep -qF "$text" "$E2E_TMP/err" || fail "message for $*: $(cat "$E2E_TMP/err")"
  [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || fail "more than one line for $*"
}
expect_error 2 "is ambiguous" --list teams --sort PCT
expect_error 2 "unknown team code 'QQQ'" --team QQQ
expect_error 2 "shows no changes" --changes --page 2
expect_error 2 "is a game file" --output "$league/KEY.DB"
expect_error 2 "is one of the editor's own files" --output "$league/.rinktool-save"
[ -e "$league/.rinktool-save" ] && fail "the export made the manifest"
# A write that fails (past the file-size limit) leaves the old file whole and no temporary.
echo "old list" > "$E2E_TMP/big.txt"
set +e
(ulimit -f 1; export_ --all --format json --output "$E2E_TMP/big.txt") 2>"$E2E_TMP/err"
got=$?
set -e
[ "$got" = 1 ] || fail "exit $got past the file-size limit"
grep -qF "Write error on file '$E2E_TMP/big.txt'" "$E2E_TMP/err" || fail "message: $(cat "$E2E_TMP/err")"
[ "$(cat "$E2E_TMP/big.txt")" = "old list" ] || fail "the old file was cut"
ls -A "$E2E_TMP" | grep -q '\.out-' && fail "a temporary was left: $(ls -A "$E2E_TMP")"
mv "$league/teams.old" "$E2E_TMP/teams.old"
expect_error 1 "No teams.old and/or season.old" --changes
mv "$E2E_TMP/teams.old" "$league/teams.old"
pass "errors: one line, status 2 for usage and 1 for files; a failed write leaves the old file"

[ "$(fingerprint)" = "$before" ] || { diff <(echo "$before") <(fingerprint) >&2; fail "game files changed"; }
pass "the game files are unchanged"
