#!/usr/bin/env bash
# The Windows zip as a user unpacks it: every program, every program's manual page as text
# with Windows line ends, the README, the licence (and the record of changes when the
# source tree has one), in one folder named for the version, and nothing else.
# Environment (set by CTest): RINKTOOL_WINDOWS_BUILD (this tree), CPACK.
source "$E2E_LIB"

source_dir=$(cd "$(dirname "$E2E_LIB")/../.." && pwd)
command -v python3 >/dev/null || fail "python3 is needed for this test (apt-get install python3)"
version=$(sed -n 's/^project(rinktool VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

log="$E2E_TMP/cpack.log"
(cd "$RINKTOOL_WINDOWS_BUILD" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
   "$CPACK" -G ZIP -B "$E2E_TMP/packages") >"$log" 2>&1 || { tail -30 "$log" >&2; fail "cpack -G ZIP failed"; }
zip="$E2E_TMP/packages/rinktool-$version-windows-x64.zip"
[ -f "$zip" ] || fail "cpack made no $(basename "$zip"): $(ls "$E2E_TMP/packages")"
pass "cpack made $(basename "$zip")"

programs="rinktool rinktool-sample rinktool-export rinktool-import rinktool-diff rinktool-site"
expected="README.txt LICENSE.txt"
[ -f "$source_dir/CHANGES" ] && expected="$expected CHANGES.txt"
for program in $programs; do expected="$expected $program.exe $program.txt"; done

# Lists the zip's files (not its folders) against the expected names, and checks that each
# program is a Windows executable and each page its program's manual in Windows text.
out=$(python3 - "$zip" "rinktool-$version-windows-x64" "$programs" $expected <<'EOF'
import sys, zipfile
path, top, programs, expected = sys.argv[1], sys.argv[2], sys.argv[3].split(), set(sys.argv[4:])
problems = []
with zipfile.ZipFile(path) as z:
    files = [n for n in z.namelist() if not n.endswith("/")]
    outside = [n for n in files if not n.startswith(top + "/")]
    if outside:
        problems.append("outside the folder %s: %s" % (top, " ".join(outside)))
    names = {n[len(top) + 1:] for n in files if n.startswith(top + "/")}
    if expected - names:
        problems.append("missing: " + " ".join(sorted(expected - names)))
    if names - expected:
        problems.append("not expected: " + " ".join(sorted(names - expected)))
    for program in programs:
        member = "%s/%s.exe" % (top, program)
        if member in files and z.read(member)[:2] != b"MZ":
            problems.append(program + ".exe is not a Windows executable")
        member = "%s/%s.txt" % (top, program)
        if member not in files:
            continue
        text = z.read(member)
        lines = text.split(b"\n")[:-1]
        if not lines or any(not l.endswith(b"\r") for l in lines):
            problems.append(program + ".txt is empty or has lines without a Windows line end")
        if (program.upper() + "(1)").encode() not in text.split(b"\r\n", 1)[0]:
            problems.append(program + ".txt does not begin with the heading of its manual page")
print("\n".join(problems))
EOF
) || fail "could not read the zip: $out"
[ -z "$out" ] || fail "the zip $(basename "$zip"):"$'\n'"$out"
pass "the zip holds the six programs, their manual pages as text, the README and the licence"
