#!/usr/bin/env bash
# A commissioner's edits on the sample league, checked in the files' bytes: the bulk steps
# (one player and the list, up and down, with the default range and one set with 7) never go
# against their name; Esc at either prompt of 7 keeps the range; row 3 is blank under a
# prompt and a question; a read-only copy refuses every changing key and writes nothing; a
# team with fewer wins than at the snapshot shows the fall as a negative number.
source "$E2E_LIB"

message_row() { e2e_row 1 | sed 's/^ *//; s/ *$//'; }
# The question's text on row 1 can be on the screen a moment before the rest of its frame,
# so row 3 is given until the screen settles.
blank_row3() {
  [ -z "$(e2e_row 3 | tr -d ' ')" ] && return 0
  e2e_settle
  [ -z "$(e2e_row 3 | tr -d ' ')" ] || fail "$1: row 3 is '$(e2e_row 3)'"
}

# check_att BEFORE AFTER NAME SCOPE DIRECTION LO HI: att.db of AFTER is att.db of BEFORE with
# the rule applied to rating bytes 1-19 of the skater NAME (SCOPE one) or of every skater of
# his team (SCOPE team), byte limits LO..HI, and nothing else changed. Prints how many bytes
# moved and how many stayed beyond the bound the step heads for.
check_att() {
  python3 - "$@" <<'EOF'
import sys
before, after, name, scope, direction, lo, hi = sys.argv[1:8]
lo, hi = int(lo), int(hi)
key = open(before + "/key.db", "rb").read()
old = bytearray(open(before + "/att.db", "rb").read())
new = open(after + "/att.db", "rb").read()
def text(b): return b.split(b"\0")[0].decode("latin-1")
records = []
for at in range(0, len(key) - 51, 52):
    r = key[at:at + 52]
    if r[0] == 0 and r[1] == 0: break
    records.append((r[0], chr(r[2]), text(r[3:19]) + " " + text(r[19:35]), r[36] | r[37] << 8))
me = [r for r in records if r[2] == name]
if len(me) != 1: sys.exit("no single skater named %r" % name)
targets = [r for r in records if r[1] != "G" and (r[0] == me[0][0] if scope == "team" else r is me[0])]
moved = stayed = 0
expected = bytearray(old)
for _, _, _, offset in targets:
    for i in range(offset + 1, offset + 20):
        b = old[i]
        if direction == "up":
            if b >= hi: stayed += 1; continue
            expected[i] = min(max(b + 1, lo), hi)
        else:
            if b <= lo: stayed += 1; continue
            expected[i] = max(min(b - 1, hi), lo)
        moved += 1
if bytes(expected) != new:
    bad = [i for i in range(len(new)) if new[i] != expected[i]][:5]
    sys.exit("att.db differs from the rule at %s: was %s, now %s, expected %s" % (
        bad, [old[i] for i in bad], [new[i] for i in bad], [expected[i] for i in bad]))
print(moved, stayed)
EOF
}

dir="$E2E_TMP/league"
e2e_league "$dir"
e2e_start "$dir"
e2e_wait_for "Sorted by name"
e2e_settle
e2e_keys o
e2e_wait_for "Ratings"
e2e_settle
name=$(e2e_row 3 | sed 's/^ *//; s/,.*//')
[ -n "$name" ] || fail "no player named on row 3"

snap=0
cp -a "$dir" "$E2E_TMP/snap$snap"
# step KEYS SCOPE DIRECTION LO HI WHAT: the keys, saved with X; att.db against the rule.
step() {
  local keys=$1 scope=$2 direction=$3 lo=$4 hi=$5 what=$6 out
  e2e_keys $keys
  e2e_settle
  e2e_keys X
  e2e_wait_for "Are you sure to save?"
  blank_row3 "the save question after $what"
  e2e_keys y
  e2e_wait_for "Save completed"
  e2e_keys Space
  e2e_settle
  out=$(check_att "$E2E_TMP/snap$snap" "$dir" "$name" "$scope" "$direction" "$lo" "$hi") || fail "$what: $out"
  snap=$((snap + 1))
  cp -a "$dir" "$E2E_TMP/snap$snap"
  pass "$what: moved, stayed beyond the bound: $out"
  STAYED="${out#* }"
}

# Row 3 holds "Unsaved changes" to column 80 after an edit; each prompt blanks it whole.
e2e_keys 4
e2e_settle
e2e_row 3 | grep -qF "Unsaved changes" || fail "no unsaved mark after 4: $(e2e_row 3)"
e2e_keys 7
e2e_wait_for "New minimum:"
blank_row3 "the range prompt"
e2e_keys Escape
e2e_settle
e2e_keys F
e2e_wait_for "Find:"
blank_row3 "the find prompt"
e2e_keys Escape
e2e_settle
e2e_keys z
e2e_settle

step 4 one up 0 15 "4 (this player up, 25..100)"
[ "$STAYED" -gt 0 ] || fail "$name has no rating of 100 or more: the rule above the range is not seen"
step 3 one down 0 15 "3 (this player down)"
step 2 team up 0 15 "2 (all listed up)"
step 1 team down 0 15 "1 (all listed down)"

# Esc at "New minimum", and at "New maximum" after a new minimum: the range stays 25..100.
e2e_keys 7
e2e_wait_for "New minimum:"
e2e_keys Escape
e2e_settle
e2e_row 2 | grep -qF "New maximum" && fail "Esc at the minimum went on to the maximum"
e2e_keys 7
e2e_wait_for "New minimum:"
e2e_keys BSpace BSpace BSpace
e2e_text 50
e2e_keys Enter
e2e_wait_for "New maximum:"
e2e_keys Escape
e2e_settle
step 2 team up 0 15 "2 after Esc at both prompts of 7"

# A range of 50..90 (bytes 5..13): ratings below, inside and above it.
e2e_keys 7
e2e_wait_for "New minimum:"
e2e_keys BSpace BSpace BSpace
e2e_text 50
e2e_keys Enter
e2e_wait_for "New maximum:"
e2e_keys BSpace BSpace BSpace
e2e_text 90
e2e_keys Enter
e2e_settle
step 2 team up 5 13 "2 with the range 50..90"
step 1 team down 5 13 "1 with the range 50..90"
step 4 one up 5 13 "4 with the range 50..90"
step 3 one down 5 13 "3 with the range 50..90"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"

# --- a read-only copy: every changing key is refused on row 1, nothing is written ---------
ro="$E2E_TMP/readonly"
e2e_league "$ro"
notice="Read-only: another copy of the program has this league open"
first_socket=$E2E_SOCKET
E2E_SOCKET="$first_socket-holder"
e2e_start "$ro"
e2e_wait_for "Sorted by name"
holder=$E2E_SOCKET
E2E_SOCKET="$first_socket-second"
e2e_start "$ro"
e2e_wait_for "$notice"
(cd "$ro" && sha256sum ./* > "$E2E_TMP/ro.sums")
refused() {
  e2e_settle
  [ "$(message_row)" = "$notice" ] || fail "$1: row 1 is '$(message_row)'"
  e2e_screen | grep -qF "Unsaved changes" && fail "$1 was taken"
  return 0
}
e2e_keys Space; e2e_settle  # the start notice goes
e2e_keys Right Enter; refused "Enter"
e2e_keys E; refused "E"
e2e_keys t; refused "t"
e2e_keys T; refused "T"
e2e_keys z; refused "z"
e2e_keys Z; refused "Z"
e2e_keys o; e2e_wait_for "Ratings"
for k in 1 2 3 4 5 6; do e2e_keys $k; refused "$k on the Ratings page"; done
e2e_keys F
e2e_wait_for "Find:"
blank_row3 "the find prompt of the read-only copy"
e2e_keys Escape
e2e_settle
e2e_keys L
e2e_wait_for "Forward line 1"
e2e_keys Enter; refused "Enter in the line editor"
e2e_keys Space Enter; refused "Enter on a line position"
e2e_keys z; refused "z in the line editor"
e2e_keys Z; refused "Z in the line editor"
e2e_keys Escape
e2e_wait_for "Sorted by"
e2e_keys X
e2e_wait_for "Press any key to continue"
[ "$(message_row)" = "$notice" ] || fail "X: row 1 is '$(message_row)'"
e2e_keys Space
e2e_settle
e2e_keys '?'
e2e_wait_for "Keys of the list screen"
e2e_keys Escape
e2e_settle
e2e_keys q  # nothing unsaved: no question
[ "$(e2e_wait_exit)" = 0 ] || fail "the read-only copy's exit status"
(cd "$ro" && sha256sum -c --quiet "$E2E_TMP/ro.sums") || fail "the read-only copy changed a file"
E2E_SOCKET=$holder e2e_keys q
E2E_SOCKET=$holder
[ "$(e2e_wait_exit)" = 0 ] || fail "the holder's exit status"
pass "a read-only copy refuses every changing key on row 1 and writes nothing"

# --- Changes mode: one win fewer than at the snapshot is -1, and two points fewer ---------
ch="$E2E_TMP/changes"
e2e_league "$ch"
[ -f "$ch/teams.old" ] || cp "$ch/teams.db" "$ch/teams.old"
[ -f "$ch/season.old" ] || cp "$ch/season.db" "$ch/season.old"
cp "$ch/teams.db" "$ch/teams.old"
python3 - "$ch/teams.old" <<'EOF'
import sys
path = sys.argv[1]
t = bytearray(open(path, "rb").read())
t[41] += 1  # the first team: one win more at the snapshot
open(path, "wb").write(t)
EOF
teamname=$(python3 -c "print(open('$ch/teams.db','rb').read()[5:26].split(b'\\0')[0].decode('latin-1'))")
E2E_SOCKET="$first_socket-changes"
e2e_start "$ch"
e2e_wait_for "Sorted by name"
e2e_keys p p
e2e_wait_for "teams"
e2e_keys i
e2e_settle
row=$(e2e_screen | sed -n "5,\$p" | grep -F " $teamname " | head -1)
[ -n "$row" ] || fail "no row of the first team, $teamname"
read -r gp pt w l t <<< "$(echo "${row:36}" | awk '{print $1, $2, $3, $4, $5}')"
[ "$gp $pt $w $l $t" = "0 -2 -1 0 0" ] || fail "the first team's row in Changes: '$row'"
e2e_keys q
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status in Changes"
csv=$("$RINKTOOL_EXPORT" --dir "$ch" --list teams --changes --format csv 2>&1) || fail "export: $csv"
echo "$csv" | grep -F "$teamname," | head -1 | grep -qE "^\"?$teamname\"?,0,-2,-1,0,0," ||
  fail "the export of the first team: $(echo "$csv" | grep -F "$teamname," | head -1)"
pass "a win fewer than at the snapshot shows W -1 and PT -2, on the row and in the export"
