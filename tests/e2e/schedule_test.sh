#!/usr/bin/env bash
# The schedule screen on the sample league: S opens it at a date with games beside the month
# calendar, the arrow keys move the date, Esc returns to the list, and S again opens at the
# date last shown.
source "$E2E_LIB"

league="$E2E_TMP/league"
e2e_league "$league"
e2e_start "$league"
e2e_wait_for "Sorted by name"
e2e_settle
list=$(e2e_screen)

header_re='^ +(Mon|Tues|Wednes|Thurs|Fri|Satur|Sun)day, [ 1-3][0-9]\. (January|February|March|April|May|June|October|November|December) +[0-9]{4} *$'
# Trailing blanks are trimmed by capture-pane.
game_re='^ +[^ ].{0,23}  -  .{24}  ([ 0-9][0-9] - [0-9][0-9]?| \? - \?)$'

e2e_keys s
e2e_wait_for "MON TUE WED THU FRI SAT SUN"
e2e_settle
first=$(e2e_row 1)
echo "$first" | grep -Eq "$header_re" || fail "date header: $first"
e2e_row 3 | grep -Eq "$game_re" || fail "first game row: $(e2e_row 3)"
# The sample schedule is half played: the first visit opens at a played game.
e2e_screen | sed -n '3,18p' | grep -Eq '  -  .*[0-9] - [0-9]' || fail "no played game shown"
e2e_row 19 | grep -q "^ \{49\}MON TUE WED THU FRI SAT SUN" || fail "calendar header: $(e2e_row 19)"
e2e_row 20 | grep -Eq '^ {49}.*  1 ' || fail "first calendar week: $(e2e_row 20)"
# The shown day is marked on magenta (45) in the calendar.
e2e_screen -e | sed -n '20,25p' | grep -q $'\e\[[0-9;]*45m' || fail "no marked day"
pass "S shows the date, its games and the calendar"

e2e_keys Right
e2e_settle
moved=$(e2e_row 1)
echo "$moved" | grep -Eq "$header_re" || fail "header after Right: $moved"
[ "$moved" != "$first" ] || fail "Right did not change the date"
e2e_screen | sed -n '3,18p' | grep -Eq "No matches|  -  " || fail "no games and no 'No matches'"
pass "Right moves to the next day"

e2e_keys Escape
e2e_wait_for "Sorted by name"
e2e_settle
e2e_screen | grep -q "MON TUE WED" && fail "calendar left on the list screen"
[ "$(e2e_screen)" = "$list" ] || { diff <(echo "$list") <(e2e_screen) >&2; fail "list not restored"; }
pass "Esc returns to the list"

e2e_keys S
e2e_wait_for "MON TUE WED THU FRI SAT SUN"
e2e_settle
[ "$(e2e_row 1)" = "$moved" ] || fail "second visit opened at $(e2e_row 1), not $moved"
pass "a second visit opens at the date last shown"

e2e_keys Escape
e2e_wait_for "Sorted by name"
e2e_keys Escape
[ "$(e2e_wait_exit)" = 0 ] || fail "exit status"
pass "quits with status 0"
