#!/usr/bin/env bash
# Names that attack the terminal: a league whose key.db and teams.db hold ESC, BEL, CR LF,
# a title sequence (ESC ] 0 ; ... BEL) and a screen clear (ESC [ 2 J), run through the text
# and CSV output of every tool and the import's report and messages, in a shell in tmux.
# The pane's title and screen must stay as they were, capture-pane must show the escapes
# ("\x1b"), no output may hold a raw control byte, and the league's bytes stay as planted.
source "$E2E_LIB"

[ -n "${RINKTOOL_EXPORT:-}" ] && [ -x "$RINKTOOL_EXPORT" ] || fail "RINKTOOL_EXPORT is not set to the built tool"
tools=$(dirname "$RINKTOOL_EXPORT")
export_=$RINKTOOL_EXPORT import_=$tools/rinktool-import diff_=$tools/rinktool-diff

league="$E2E_TMP/league" clean="$E2E_TMP/clean" work="$E2E_TMP/work"
e2e_league "$league"
e2e_league "$clean"
mkdir -p "$work"
# key.db: 52-byte records, the position letter at 2, first name at 3 and last name at 19
# (16 bytes each); the first record is a goalie. teams.db: the long name at 5.
skater=$(python3 - "$league" <<'EOF'
import sys
d = sys.argv[1]
def put(name, at, size, text):
    b = bytearray(open(f"{d}/{name}", "rb").read())
    b[at:at + size] = text + b"\0" * (size - len(text))
    open(f"{d}/{name}", "wb").write(b)
key = open(f"{d}/key.db", "rb").read()
skater = next(k for k in range(0, len(key), 52) if key[k + 2] != ord("G"))
put("key.db", 3, 16, b"\x1b]0;PWNED\x07Ann")   # sets the title
put("key.db", 19, 16, b"Cut\x1b[2J\r\nX")        # clears the screen, breaks the row
put("key.db", skater + 3, 16, b"Bel\x07\x07Bo")
put("key.db", skater + 19, 16, b"\x1b[31mRed\x7f")
put("teams.db", 5, 21, b"Tm\x1b]2;TEAMT\x07\x1b[2J")
print(skater)
EOF
)
planted=$(cd "$league" && sha256sum key.db teams.db)

printf 'key,goals allowed\r\n0,99\r\n' >"$work/change.csv"             # the report names the goalie
printf 'key,\x1b]0;EVILCOL\x07\r\n0,1\r\n' >"$work/column.csv"           # an error quotes the header
printf "key,name\r\n$skater,Ann\x1b[2J Bee\r\n" >"$work/name.csv"            # a control byte in a name
printf 'key,name\r\n0,\\x1b]0;PWNED\\x07Ann Cut\\x1b[2J\\x0d\\x0aX\r\n' >"$work/same.csv"  # the export's escapes

# The cases: a name, and the command (run in $work) whose output reaches the pane.
cases=(
  "export-text|'$export_' --dir '$league' --list goalies --all | grep -a -e PWNED -e Ann"
  "export-text-players|'$export_' --dir '$league' --all | grep -a -e Bel -e Red"
  "export-csv|'$export_' --dir '$league' --list goalies --all --format csv | grep -a -e PWNED"
  "export-teams-text|'$export_' --dir '$league' --list teams | grep -a -e TEAMT"
  "export-teams-csv|'$export_' --dir '$league' --list teams --format csv | grep -a -e TEAMT"
  "export-message|'$export_' --dir '$league' --team \"\$(printf 'X\\033]0;EVILTEAM\\007')\""
  "diff-text|'$diff_' '$clean' '$league' | grep -a -e PWNED -e TEAMT -e Red"
  "diff-csv|'$diff_' --format csv '$clean' '$league' | grep -a -e PWNED -e TEAMT -e Red"
  "import-report|'$import_' --dir '$league' change.csv"
  "import-column|'$import_' --dir '$league' column.csv"
  "import-name|'$import_' --dir '$league' name.csv"
  "import-same|'$import_' --dir '$league' same.csv"
)

e2e_shell 200 50
tmx() { tmux -L "$E2E_SOCKET" "$@"; }
title() { tmx display-message -p -t main '#{pane_title}'; }

# The check itself can see a title set and a screen cleared: a raw sequence does both.
tmx select-pane -t main -T KEPT
e2e_text "cd '$work' && clear && echo MARK-raw && printf 'raw\\033]0;RAWTITLE\\007\\033[2J' && echo && echo DONE-raw"
e2e_keys Enter
e2e_wait_line DONE-raw
[ "$(title)" = RAWTITLE ] || fail "a raw title sequence did not reach the pane (the check is blind)"
e2e_screen | grep -q MARK-raw && fail "a raw screen clear did not clear the pane (the check is blind)"
tmx select-pane -t main -T KEPT

for entry in "${cases[@]}"; do
  name=${entry%%|*} command=${entry#*|}
  # The bytes as a file would get them: no control byte but the line ends.
  (cd "$work" && eval "$command") >"$work/$name.out" 2>&1 || true
  python3 -c '
import re, sys
b = open(sys.argv[1], "rb").read().replace(b"\r\n", b"\n")
sys.exit(1 if re.search(rb"[\x00-\x09\x0b-\x1f\x7f]", b) else 0)' "$work/$name.out" ||
    { od -c "$work/$name.out" | head -20 >&2; fail "$name: a raw control byte in the output"; }
  quiet=false; [ "$name" = import-same ] && quiet=true  # it has nothing to report
  $quiet || grep -qF '\x1b' "$work/$name.out" || grep -qF '\x07' "$work/$name.out" ||
    { cat "$work/$name.out" >&2; fail "$name: no escape shown"; }

  printf '%s\n' "clear; echo MARK-$name; $command; echo; echo DONE-$name" >"$work/$name.sh"
  e2e_text "sh $name.sh"
  e2e_keys Enter
  e2e_wait_line "DONE-$name"
  e2e_settle
  screen=$(e2e_screen)
  [ "$(title)" = KEPT ] || fail "$name: the pane's title became '$(title)'"
  grep -qF "MARK-$name" <<<"$screen" || { echo "$screen" >&2; fail "$name: the screen was cleared"; }
  $quiet || grep -qF '\x' <<<"$screen" || { echo "$screen" >&2; fail "$name: capture-pane shows no escape"; }
  pass "$name"
done

# What each shows, exactly where it matters.
grep -qF '\x1b]0;PWNED\x07Ann Cut\x1b[2J\x0d\x0aX' "$work/export-csv.out" || fail "the CSV's name escape"
grep -qF 'Bel\x07\x07Bo \x1b[31mRed\x7f' "$work/export-text-players.out" || fail "the text's name escape"
grep -qF "unknown team code 'X\x1b]0;EVILTEAM\x07'" "$work/export-message.out" || fail "the export's message"
grep -qF "unknown column '\x1b]0;EVILCOL\x07'" "$work/import-column.out" || fail "the import's message"
grep -qF 'name.csv:2: name: the name holds a control character, \x1b, at character 4' "$work/import-name.out" ||
  { cat "$work/import-name.out" >&2; fail "the import's refusal of a control byte in a name"; }
grep -qF 'goals allowed:' "$work/import-report.out" && grep -qF '\x1b]0;PWNED' "$work/import-report.out" ||
  fail "the import's report"
grep -qx 'No changes' "$work/import-same.out" || { cat "$work/import-same.out" >&2; fail "the export's escapes read back as a change"; }
[ "$(cd "$league" && sha256sum key.db teams.db)" = "$planted" ] || fail "the league's stored bytes changed"
pass "escapes shown, title and screen kept, stored bytes untouched"
