#!/usr/bin/env bash
# Installing like any other terminal program: the Debian package (its fields, its files,
# the installed binary run on a league written by the installed generator, the manual
# page), and `make install` / `make uninstall` into a staging folder.
source "$E2E_LIB"

source_dir=$(cd "$(dirname "$E2E_LIB")/../.." && pwd)
# The release tree lives beside the tested build, so that later runs build incrementally.
release=${RINKTOOL_RELEASE_TREE:-$(dirname "$RINKTOOL")/package-release}

need() { command -v "$1" >/dev/null || fail "$1 is needed for this test ($2)"; }
need cmake "apt-get install cmake"
need cpack "it comes with cmake"
need dpkg-deb "apt-get install dpkg"
need groff "apt-get install groff"
need make "apt-get install make"
need readelf "apt-get install binutils"
need lintian "apt-get install lintian"

# A make run from this test must not inherit the jobserver of a make that started CTest.
run_make() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make --no-print-directory -C "$source_dir" "$@"; }

version=$(sed -n 's/^project(rinktool VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# The manual page renders without a warning: the page in the source tree and, below, the
# installed one.
man_warnings() { groff -man -ww -z 2>&1; }
for page in rinktool rinktool-export rinktool-sample rinktool-import rinktool-diff rinktool-site; do
  out=$(man_warnings < "$source_dir/doc/$page.1")
  [ -z "$out" ] || fail "groff warns about doc/$page.1:"$'\n'"$out"
done
pass "the manual pages in doc/ render without warnings"

# --- the package -------------------------------------------------------------------------
log="$E2E_TMP/package.log"
run_make package BUILD_RELEASE="$release" >"$log" 2>&1 || { tail -40 "$log" >&2; fail "make package failed"; }
deb=$(grep -E '^/.*\.deb$' "$log" | tail -n 1 || true)
case "$deb" in
  /*.deb) [ -f "$deb" ] || fail "make package printed $deb, which does not exist" ;;
  *) tail -20 "$log" >&2; fail "make package did not end by printing the path of the .deb" ;;
esac
pass "make package built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rinktool ] || fail "Package field: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version field $(field Version), project $version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer field"
description=$(field Description)
[ -n "$(head -n 1 <<<"$description")" ] || fail "no Description summary"
[ "$(wc -l <<<"$description")" -gt 1 ] || fail "no long Description"

# Depends names ncurses and nothing beyond the C and C++ runtimes (a sanitized binary
# would pull in libasan).
depends=$(field Depends)
allowed=" libc6 libstdc++6 libgcc-s1 libncursesw6 libtinfo6 "
names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//; s/ //g' | grep -v '^$' || true)
[ -n "$names" ] || fail "no Depends field"
for name in $names; do
  case "$allowed" in *" $name "*) ;; *) fail "Depends names $name: $depends" ;; esac
done
grep -qx -e libncursesw6 -e libtinfo6 <<<"$names" || fail "Depends lacks ncurses: $depends"
pass "Depends: $depends"

# The C++ runtime is linked into every program, so the package depends on neither of its
# libraries (dpkg-shlibdeps names only what the binaries load).
for name in $names; do
  case $name in libstdc++6|libgcc-s1) fail "Depends names $name, which every program links in: $depends" ;; esac
done
pass "Depends names no C++ runtime"

contents=$(dpkg-deb -c "$deb")
expected="./usr/bin/rinktool ./usr/bin/rinktool-sample"
[ -n "${RINKTOOL_EXPORT:-}" ] && expected="$expected ./usr/bin/rinktool-export"
expected="$expected ./usr/bin/rinktool-import ./usr/bin/rinktool-diff ./usr/bin/rinktool-site"
for path in $expected; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
for page in rinktool rinktool-export rinktool-sample rinktool-import rinktool-diff rinktool-site; do
  grep -Eq " \./usr/share/man/man1/$page\.1(\.gz)?\$" <<<"$contents" \
    || fail "the package lacks the manual page $page(1)"
done
awk '{print $2}' <<<"$contents" | grep -vqx 'root/root' \
  && fail "files in the package not owned by root"
pass "the package holds the programs and the manual pages, owned by root"

# The documents, where Debian keeps a package's: the licence as it is, the rest compressed.
docs="copyright changelog.gz README.md.gz"
[ -f "$source_dir/CHANGES" ] && docs="$docs CHANGES.gz"
for doc in $docs; do
  grep -Eq "^-rw-r--r-- .* \./usr/share/doc/rinktool/$doc\$" <<<"$contents" \
    || fail "the package lacks usr/share/doc/rinktool/$doc (mode 644)"
done
pass "the package holds its documents: $docs"

# Debian's own checker: no error and no warning, but for the tags below, each with the
# reason it cannot be mended here. (Its notes, I:, are left to it: the hardening flags and
# the compiler's .comment section are the build's choice.)
allowed_tags=(
  # none
)
report=$(cd "$E2E_TMP" && lintian --no-cfg --fail-on none "$deb" 2>&1) \
  || fail "lintian could not check the package:"$'\n'"$report"
problems=$(grep -E '^[EW]: ' <<<"$report" || true)
for tag in "${allowed_tags[@]}"; do
  problems=$(grep -v -E "^[EW]: rinktool: $tag( |\$)" <<<"$problems" || true)
done
[ -z "$problems" ] || fail "lintian finds, in $(basename "$deb"):"$'\n'"$problems"
pass "lintian finds no error or warning in the package"

root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
programs="rinktool rinktool-sample"
[ -n "${RINKTOOL_EXPORT:-}" ] && programs="$programs rinktool-export"
programs="$programs rinktool-import rinktool-diff rinktool-site"
for program in $programs; do
  [ -x "$bin/$program" ] || fail "$program is not executable after unpacking"
  needed=$(readelf -d "$bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for lib in $needed; do
    case $lib in
      # ld-linux is the program interpreter, named once the C++ runtime is linked into
      # the editor (its thread-local storage is resolved there).
      libc.so.*|libm.so.*|libstdc++.so.*|libgcc_s.so.*|libncursesw.so.*|libtinfo.so.*|ld-linux*.so.*) ;;
      *) fail "$program needs $lib (a sanitized or otherwise unsuitable build)" ;;
    esac
  done
done
pass "the installed programs need only the C, C++ and ncurses libraries"

for program in $programs; do
  readelf -d "$bin/$program" | grep -E '\(NEEDED\).*\[(libstdc\+\+|libgcc_s)\.so' \
    && fail "$program loads the C++ runtime instead of carrying it"
done
pass "every installed program carries the C++ runtime in itself"

# The installed generator writes a league; the installed program opens it and quits.
league="$E2E_TMP/league"
"$bin/rinktool-sample" "$league" >/dev/null || fail "the installed rinktool-sample failed"
[ -f "$league/teams.db" ] || fail "the installed rinktool-sample wrote no teams.db"
RINKTOOL="$bin/rinktool" e2e_start "$league"
e2e_wait_for "Sorted by name (ascending order)"
e2e_row 1 | grep -q "players Statistics " || fail "title line 1: $(e2e_row 1)"
e2e_keys Escape
status=$(e2e_wait_exit)
[ "$status" = 0 ] || fail "the installed rinktool ended with status $status"
pass "the installed rinktool shows the list screen and ends with 0 on Esc"

if [ -n "${RINKTOOL_EXPORT:-}" ]; then
  listing=$("$bin/rinktool-export" --dir "$league" --list teams) || fail "the installed rinktool-export failed"
  [ "$(head -n 1 <<<"$listing" | cut -c1-8)" = "Cnt Name" ] || fail "rinktool-export header: $(head -n 1 <<<"$listing")"
  [ "$(wc -l <<<"$listing")" -eq "$(($(stat -c %s "$league/teams.db") / 744 - 2 + 1))" ] \
    || fail "rinktool-export lists $(($(wc -l <<<"$listing") - 1)) teams"
  pass "the installed rinktool-export lists the league's teams"
fi

if [ -n "${RINKTOOL_EXPORT:-}" ]; then
  "$bin/rinktool-export" --dir "$league" --list teams --format csv --output "$E2E_TMP/teams.csv" \
    || fail "the installed rinktool-export wrote no CSV"
  out=$("$bin/rinktool-import" --dir "$league" --apply "$E2E_TMP/teams.csv") \
    || fail "the installed rinktool-import failed: $out"
  [ "$out" = "No changes; nothing written" ] || fail "rinktool-import of an unchanged list: $out"
  pass "the installed rinktool-import takes an exported list back unchanged"
fi
"$bin/rinktool-diff" "$league" "$league" || fail "the installed rinktool-diff finds a league unlike itself"
pass "the installed rinktool-diff finds a league equal to itself"
"$bin/rinktool-site" --dir "$league" --output "$E2E_TMP/site" || fail "the installed rinktool-site failed"
[ -s "$E2E_TMP/site/players.html" ] || fail "the installed rinktool-site wrote no players.html"
pass "the installed rinktool-site writes the league's site"

for extra in rinktool-import rinktool-diff rinktool-site; do
  extra_page=$(ls "$root"/usr/share/man/man1/$extra.1* | head -n 1)
  case "$extra_page" in *.gz) extra_text=$(gzip -dc "$extra_page") ;; *) extra_text=$(cat "$extra_page") ;; esac
  out=$(man_warnings <<<"$extra_text")
  [ -z "$out" ] || fail "groff warns about the installed page $extra.1:"$'\n'"$out"
  grep -q "\"rinktool $version\"" <<<"$extra_text" || fail "the installed $extra.1 does not name version $version"
done
pass "the installed pages of rinktool-import, rinktool-diff and rinktool-site render cleanly"

# The installed manual page: clean, naming this version, found by man.
page=$(ls "$root"/usr/share/man/man1/rinktool.1* | head -n 1)
show_page() { case "$1" in *.gz) gzip -dc "$1" ;; *) cat "$1" ;; esac; }
page_text=$(show_page "$page")
out=$(man_warnings <<<"$page_text")
[ -z "$out" ] || fail "groff warns about the installed page:"$'\n'"$out"
grep -q "^\.TH RINKTOOL 1 .*\"rinktool $version\"" <<<"$page_text" \
  || fail "the installed page does not name version $version"
if command -v man >/dev/null; then
  text=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man -l "$page" 2>&1) || fail "man -l failed: $text"
  grep -q "^RINKTOOL(1)" <<<"$text" || fail "man -l shows no RINKTOOL(1) header"
  grep -q "^EXIT STATUS" <<<"$text" || fail "man -l shows no EXIT STATUS section"
  text=$(MANWIDTH=80 MANPAGER=cat PAGER=cat man -M "$root/usr/share/man" rinktool 2>&1) \
    || fail "man does not find rinktool in the installed tree: $text"
  grep -q "^NAME" <<<"$text" || fail "man rinktool shows no NAME section"
  pass "the installed manual page renders cleanly and man shows it"
else
  pass "the installed manual page renders cleanly (man is not installed: not tried)"
fi

# --- make install / make uninstall -------------------------------------------------------
stage="$E2E_TMP/stage"
run_make install BUILD_RELEASE="$release" DESTDIR="$stage" PREFIX=/usr >"$log" 2>&1 \
  || { tail -40 "$log" >&2; fail "make install failed"; }
for program in rinktool rinktool-sample rinktool-import rinktool-diff; do
  [ -x "$stage/usr/bin/$program" ] || fail "make install did not place usr/bin/$program"
done
ls "$stage"/usr/share/man/man1/rinktool-import.1* "$stage"/usr/share/man/man1/rinktool-diff.1* >/dev/null 2>&1 \
  || fail "make install did not place the pages of rinktool-import and rinktool-diff"
ls "$stage"/usr/share/man/man1/rinktool.1* >/dev/null 2>&1 \
  || fail "make install did not place usr/share/man/man1/rinktool.1"
manifest="$release/install_manifest.txt"
[ -s "$manifest" ] || fail "make install left no install manifest"
grep -v '^/usr/' "$manifest" && fail "make install PREFIX=/usr installed outside /usr"
while IFS= read -r f || [ -n "$f" ]; do [ -f "$stage$f" ] || fail "the manifest names $f, not under DESTDIR"; done <"$manifest"
for doc in $docs; do
  [ -f "$stage/usr/share/doc/rinktool/$doc" ] || fail "make install did not place usr/share/doc/rinktool/$doc"
done
pass "make install DESTDIR=... PREFIX=/usr places the programs and the manual page"
pass "make install places the documents in share/doc/rinktool"

run_make uninstall BUILD_RELEASE="$release" DESTDIR="$stage" >"$log" 2>&1 \
  || { tail -20 "$log" >&2; fail "make uninstall failed"; }
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "make uninstall left files behind:"$'\n'"$left"
pass "make uninstall removes every installed file"
