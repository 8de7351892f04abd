#!/usr/bin/env bash
# The site of the largest sample league beside rinktool-export writing the same lists as CSV
# (each table's data-export arguments, once each): wall time of each (the best of five runs),
# their ratio, and the site's total bytes. A figure beside its limit (a second), not a pass
# or fail: the timings of one machine are noisy.
#   bench/site_speed.sh BUILD-DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/site-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
python=/usr/bin/python3
[ -x "$python" ] || python=python3

"$build/rinktool-sample" "$work/league" --largest >/dev/null

"$python" - "$build" "$work" <<'PY'
import html, os, re, shlex, subprocess, sys, time
build, work = sys.argv[1:]
league, site = os.path.join(work, "league"), os.path.join(work, "site")
site_run = [os.path.join(build, "rinktool-site"), "--dir", league, "--output", site]
subprocess.run(site_run, check=True)
files = sorted(os.listdir(site))
lists = []
for f in files:
    if f.endswith(".html"):
        for args in re.findall(r'data-export="([^"]*)"', open(os.path.join(site, f), encoding="utf-8").read()):
            if args not in lists:
                lists.append(html.unescape(args))
export = os.path.join(build, "rinktool-export")
runs = [[export, "--dir", league, *shlex.split(a), "--format", "csv", "--output", os.path.join(work, f"list-{i}.csv")]
        for i, a in enumerate(lists)]

def best(commands):
    times = []
    for _ in range(5):
        start = time.monotonic()
        for c in commands:
            subprocess.run(c, check=True, stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - start)
    return min(times)

s = best([site_run])
e = best(runs)
total = sum(os.path.getsize(os.path.join(site, f)) for f in files)
csv = sum(os.path.getsize(os.path.join(work, f)) for f in os.listdir(work) if f.endswith(".csv"))
print("\nThe site of the largest sample league beside the export of the same lists (best of 5 runs)")
print(f"  {'':46s} {'seconds':>8s} {'bytes':>10s}")
print(f"  {'rinktool-site: ' + str(len(files)) + ' files':46s} {s:8.3f} {total:10d}   limit 1 s: {'ok' if s < 1 else 'OVER'}")
print(f"  {'rinktool-export: ' + str(len(runs)) + ' runs, the same lists as CSV':46s} {e:8.3f} {csv:10d}")
print(f"  site / export: time {s / e:.2f}x, bytes {total / csv:.2f}x")
for f in files:
    print(f"    {f:42s} {os.path.getsize(os.path.join(site, f)):10d}")
PY
