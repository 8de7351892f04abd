#!/usr/bin/env bash
# The import's cost on a 100 MB CSV beside Python's csv module on the same file: wall time
# and peak resident memory of each, and their ratios. A figure, not a pass or fail: the
# timings of one run on a busy machine are noisy.
#   bench/import_memory.sh BUILD-DIR [MEGABYTES]
set -euo pipefail
build=$(cd "$1" && pwd)
megabytes=${2:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/import-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3
[ -x "$python" ] || python=python3

"$build/rinktool-sample" "$work/league" >/dev/null
"$build/rinktool-export" --dir "$work/league" --all --format csv --output "$work/one.csv"
# The header once, then the rows again and again up to the size (the import lists the
# repeated keys as errors, counting past the first hundred: it reads every row all the same).
"$python" - "$work/one.csv" "$work/big.csv" "$megabytes" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\r\n")
header, rows = lines[0], [l for l in lines[1:] if l]
limit = int(sys.argv[3]) << 20
with open(sys.argv[2], "wb") as out:
    out.write(header + b"\r\n")
    body = b"".join(r + b"\r\n" for r in rows)
    written = len(header) + 2
    while written + len(body) <= limit:
        out.write(body)
        written += len(body)
PY

# measure NAME COMMAND...: seconds and peak resident KiB of one run of the command.
measure() {
  "$python" - "$@" <<'PY'
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
seconds = time.monotonic() - start
kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"{sys.argv[1]} {seconds:.2f} {kib}")
PY
}

size=$(stat -c %s "$work/big.csv")
read -r _ itime imem < <(measure import "$build/rinktool-import" --dir "$work/league" "$work/big.csv")
read -r _ ptime pmem < <(measure python "$python" -c \
  'import csv,sys; n=sum(1 for _ in csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))' "$work/big.csv")
read -r _ ltime lmem < <(measure python-list "$python" -c \
  'import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))' "$work/big.csv")
printf '\nThe import of a %d MB CSV beside Python'"'"'s csv module (one run each)\n' "$((size >> 20))"
printf '  %-34s %8s %12s\n' "" "seconds" "peak MiB"
printf '  %-34s %8s %12d\n' "rinktool-import (dry run)" "$itime" "$((imem / 1024))"
printf '  %-34s %8s %12d\n' "python3 csv.reader, row by row" "$ptime" "$((pmem / 1024))"
printf '  %-34s %8s %12d\n' "python3 list(csv.reader), all rows" "$ltime" "$((lmem / 1024))"
"$python" -c 'import sys
it, im, pt, pm, lt, lm, size = map(float, sys.argv[1:])
print(f"  import / file size: memory {im * 1024 / size:.1f}x")
print(f"  import / row by row: time {it / pt:.2f}x, memory {im / pm:.1f}x")
print(f"  import / all rows:   time {it / lt:.2f}x, memory {im / lm:.2f}x")' \
  "$itime" "$imem" "$ptime" "$pmem" "$ltime" "$lmem" "$size"
