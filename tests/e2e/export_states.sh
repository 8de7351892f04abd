#!/usr/bin/env bash
# Every list state the tools can write, from one build, into a folder of files: the export
# of every kind, page, play-off and Changes setting, team choice, sort column and format on
# the sample league, the largest league and a league with awkward names; the diff of pairs
# of them; the import's listing (without --apply) of edited exports. Run it with the build
# before a change and with the build after, then compare the two folders:
#
#   tests/e2e/export_states.sh build /tmp/before      (on the old tree)
#   tests/e2e/export_states.sh build /tmp/after       (on the new tree)
#   tests/e2e/export_states.sh --compare /tmp/before /tmp/after
#
# Each output is stored with the command's standard error and exit status, so a changed
# message or status counts as a difference too.
set -euo pipefail

if [ "${1:-}" = --compare ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --compare BEFORE AFTER" >&2; exit 2; }
  count=$(find "$2" -type f | wc -l)
  if diff -r "$2" "$3" >/dev/null; then
    echo "$count outputs compared, all identical"
    exit 0
  fi
  diff -rq "$2" "$3" | head -40 >&2
  echo "outputs differ" >&2
  exit 1
fi

[ $# -eq 2 ] || { echo "usage: $0 BUILD-DIR OUT-DIR | --compare BEFORE AFTER" >&2; exit 2; }
build=$(cd "$1" && pwd)
out=$2
for tool in rinktool-sample rinktool-export rinktool-diff rinktool-import; do
  [ -x "$build/$tool" ] || { echo "$build/$tool is missing" >&2; exit 2; }
done
[ -e "$out" ] && { echo "$out exists; give a new folder" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/export-states.XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

# run NAME COMMAND...: the command's output, error text and status, as NAME.out/.err/.rc.
# Paths of the scratch folder are written as WORK, so two runs compare.
run() {
  local name=$1; shift
  local rc=0
  "$@" >"$out/$name.out" 2>"$out/$name.err" || rc=$?
  sed -i "s|$work|WORK|g" "$out/$name.err"
  echo "$rc" >"$out/$name.rc"
}

# A league with names at the edges: fields filled to their width without a NUL, letters of
# the upper half of code page 437, a code with a trailing blank.
awkward_league() {
  cp -r "$work/sample" "$work/awkward"
  python3 - "$work/awkward" <<'EOF'
import sys
d = sys.argv[1]
def patch(name, at, data):
    with open(f"{d}/{name}", "r+b") as f:
        f.seek(at)
        f.write(data)
# key.db, 52-byte records: first name at 3, last name at 19, 16 bytes each.
patch("key.db", 0 * 52 + 3, b"Sixteenlettersxx")           # no NUL: runs into the last name
patch("key.db", 1 * 52 + 19, b"M\x81ller\x00")             # u umlaut
patch("key.db", 2 * 52 + 3, b"\xe1\x84\x94\x00")           # sharp s, a and o umlauts
patch("key.db", 2 * 52 + 19, b"Fifteen-letters" + b"\x00")  # the most a name may hold
patch("key.db", 3 * 52 + 3, b"\x00")                       # no first name
# teams.db, 744-byte records: code at 0 (5 bytes), long name at 5 (21 bytes).
patch("teams.db", 0 * 744 + 0, b"ABCDE")                   # no NUL: runs into the name
patch("teams.db", 0 * 744 + 5, b"Twentyone-characters!")   # no NUL: runs into the short name
patch("teams.db", 1 * 744 + 0, b"QR \x00\x00")             # a trailing blank
patch("teams.db", 1 * 744 + 5, b"Twenty-characters-ok\x00")
patch("teams.db", 2 * 744 + 5, b"Z\x81rich \xe1\x00")
EOF
}

"$build/rinktool-sample" "$work/sample" >/dev/null
"$build/rinktool-sample" "$work/largest" --largest >/dev/null
"$build/rinktool-sample" "$work/short" --teams 24 --seed 7 >/dev/null
awkward_league
leagues="sample largest short awkward"
for league in $leagues; do
  (cd "$work/$league" && sha256sum -- *) >"$out/$league.files"
done

# The team codes of a league, from its team list (CSV, whose first column is the name:
# the codes come from the player list's team column instead).
codes() {
  "$build/rinktool-export" --dir "$work/$1" --all --format csv |
    tail -n +2 | cut -d, -f1 | sort -u | tr -d '\r'
}

for league in $leagues; do
  dir="$work/$league"
  for kind in players goalies teams; do
    case $kind in teams) pages="1 2 3" ;; *) pages="1 2" ;; esac
    case $kind in teams) selections="default" ;; *) selections="default all $(codes "$league")" ;; esac
    for page in $pages; do
      changeses="plain"
      case $kind:$page in players:1|goalies:1|goalies:2|teams:1|teams:2) changeses="plain changes" ;; esac
      for playoffs in regular playoffs; do
        for changes in $changeses; do
          for selection in $selections; do
            for format in text csv json; do
              args=(--dir "$dir" --list "$kind" --page "$page" --format "$format")
              [ "$playoffs" = playoffs ] && args+=(--playoffs)
              [ "$changes" = changes ] && args+=(--changes)
              case $selection in
                default) ;;
                all) args+=(--all) ;;
                *) args+=(--team "$selection") ;;
              esac
              run "export.$league.$kind.p$page.$playoffs.$changes.team-${selection// /_}.$format" \
                "$build/rinktool-export" "${args[@]}"
            done
          done
        done
      done
    done
    # Every sort column, both ways, on the whole list (all teams for players and goalies);
    # in CSV also in the play-offs and as changes, whose sort keys are differences.
    all=()
    [ "$kind" = teams ] || all=(--all)
    "$build/rinktool-export" --dir "$dir" --list "$kind" --columns |
      tail -n +2 | grep -v 'not a sort column' | sed 's/  *[^ ]*  *[0-9]*$//' >"$work/columns"
    n=0
    while IFS= read -r column; do
      n=$((n + 1))
      for order in asc desc; do
        desc=()
        [ "$order" = desc ] && desc=(--desc)
        for format in text csv; do
          run "sort.$league.$kind.c$n.$order.$format" \
            "$build/rinktool-export" --dir "$dir" --list "$kind" "${all[@]}" --sort "$column" "${desc[@]}" --format "$format"
        done
        run "sort.$league.$kind.c$n.$order.playoffs.csv" \
          "$build/rinktool-export" --dir "$dir" --list "$kind" "${all[@]}" --sort "$column" "${desc[@]}" --playoffs --format csv
        run "sort.$league.$kind.c$n.$order.changes.csv" \
          "$build/rinktool-export" --dir "$dir" --list "$kind" "${all[@]}" --sort "$column" "${desc[@]}" --changes --format csv
      done
    done <"$work/columns"
  done
done

# The diff of pairs of leagues, both ways, in each format.
for pair in "sample largest" "sample awkward" "awkward sample" "sample short" "sample sample"; do
  set -- $pair
  for format in text csv json; do
    run "diff.$1-$2.$format" "$build/rinktool-diff" --format "$format" "$work/$1" "$work/$2"
  done
done

# The import's listing of an edited export (names, a rating, a team's name), and of an
# unedited one, against its own league and another; nothing is applied.
for league in sample awkward; do
  dir="$work/$league"
  for kind in players goalies teams; do
    all=()
    [ "$kind" = teams ] || all=(--all)
    for format in csv json; do
      file="$work/$league.$kind.$format"
      "$build/rinktool-export" --dir "$dir" --list "$kind" "${all[@]}" --format "$format" >"$file"
      run "import.$league.$kind.same.$format" "$build/rinktool-import" --dir "$dir" "$file"
      run "import.$league.$kind.into-sample.$format" "$build/rinktool-import" --dir "$work/sample" "$file"
      # Edits: the first names that start a row get a letter of the upper half; a number
      # cell changes; the first record's key is kept.
      sed -e '2s/\([A-Z]\)\([a-z]*\) /\1\xc3\xa9\2 /' -e '3s/,1,/,2,/' "$file" >"$file.edited"
      run "import.$league.$kind.edited.$format" "$build/rinktool-import" --dir "$dir" "$file.edited"
    done
  done
done

echo "$(find "$out" -type f | wc -l) files in $out"
