#!/usr/bin/env bash
# Builds the session fuzzer with clang in BUILD_DIR (configuring it on first use), makes the
# seed corpus, and fuzzes for SECONDS. The corpus that grows lives in BUILD_DIR/fuzz-corpus
# (kept between runs); crash, leak and timeout inputs land in BUILD_DIR/fuzz-artifacts.
# Exits non-zero when the fuzzer finds a fault, 77 when clang or libFuzzer is missing.
# FUZZ_TARGET=import runs the import's readers instead (fuzz/import_fuzzer.cpp), with its
# corpus in BUILD_DIR/import-fuzz-corpus and seeds it writes itself. FUZZ_TARGET=filter runs
# the list filter (fuzz/filter_fuzzer.cpp), its corpus in BUILD_DIR/filter-fuzz-corpus, its
# seeds the commissioner's filters below.
#
#   fuzz/run.sh BUILD_DIR SECONDS [--fresh] [libFuzzer options...]
#     --fresh   start from the seeds alone (a temporary corpus), as the smoke test does
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [--fresh] [libFuzzer options...]}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [--fresh] [libFuzzer options...]}
shift 2
fresh=0
if [ "${1:-}" = --fresh ]; then fresh=1; shift; fi
mkdir -p "$build"
build=$(cd "$build" && pwd)

CXX_FUZZ=${CXX_FUZZ:-clang++}
CC_FUZZ=${CC_FUZZ:-clang}
if ! command -v "$CXX_FUZZ" >/dev/null; then
  echo "fuzz: $CXX_FUZZ not found (install clang)" >&2
  exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  > "$probe/probe.cpp"
if ! "$CXX_FUZZ" -fsanitize=fuzzer,address "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz: $CXX_FUZZ cannot link libFuzzer (install clang's runtime, libclang-rt-dev)" >&2
  exit 77
fi

# Warnings are errors here too, as in make test; a tree configured before that is configured again.
if ! grep -qs '^RINKTOOL_WERROR:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=$CC_FUZZ CXX=$CXX_FUZZ cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRINKTOOL_FUZZ=ON -DRINKTOOL_TESTS=OFF -DRINKTOOL_WERROR=ON >/dev/null
fi
# A tree configured before a fuzzer was added knows no rule for it until configured again.
cmake "$build" >/dev/null
if ! cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target rinktool-fuzz rinktool-import-fuzz \
    rinktool-filter-fuzz rinktool-sample >/dev/null; then
  echo "the fuzzers did not build in $build" >&2
  exit 3
fi

if [ "${FUZZ_TARGET:-session}" = import ]; then
  # The fuzzer works in a league folder of its own, so every folder it is given is absolute.
  seeds="$build/import-fuzz-seeds"
  rm -rf "$seeds"
  corpus="$build/import-fuzz-corpus"
  [ "$fresh" = 1 ] && corpus="$probe/corpus"
  artifacts="$build/import-fuzz-artifacts"
  mkdir -p "$corpus" "$artifacts" "$seeds"
  RINKTOOL_IMPORT_SEEDS="$seeds" "$build/fuzz/rinktool-import-fuzz" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=4096 -error_exitcode=1 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
  exit
fi

if [ "${FUZZ_TARGET:-session}" = filter ]; then
  seeds="$build/filter-fuzz-seeds"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  n=0
  # An option byte (play-offs, Changes) and a text each.
  for text in 'P=D and GP>=20' 'GP>=10' 'SPD<50' 'T=ALD,ESG,KES' 'name~berg' 'PCT>=10.5' 'PCT>=0.905' \
              'GAA<2.5' "'games played'>=20 or (G>3 and not +/-<-2)" '"plus/minus"!=-1,0,1' 'GPP>3'; do
    for option in A B C D; do  # 0x41..0x44: every combination of the two low bits
      printf '%s%s' "$option" "$text" > "$seeds/seed-$n"
      n=$((n + 1))
    done
  done
  corpus="$build/filter-fuzz-corpus"
  [ "$fresh" = 1 ] && corpus="$probe/corpus"
  artifacts="$build/filter-fuzz-artifacts"
  mkdir -p "$corpus" "$artifacts"
  "$build/fuzz/rinktool-filter-fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -error_exitcode=1 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
  exit
fi

seeds="$build/fuzz-seeds"
sample="$build/rinktool-sample"
# The seeds follow the generator and the table of malformed leagues.
if [ ! -d "$seeds" ] || [ "$sample" -nt "$seeds" ] || [ "$source_dir/fuzz/make_corpus.py" -nt "$seeds" ] \
   || [ "$source_dir/tests/e2e/hostile_leagues.py" -nt "$seeds" ]; then
  rm -rf "$seeds"
  python3 "$source_dir/fuzz/make_corpus.py" "$sample" "$seeds.new" >/dev/null
  mv "$seeds.new" "$seeds"
fi

if [ "$fresh" = 1 ]; then
  corpus="$probe/corpus"
else
  corpus="$build/fuzz-corpus"
fi
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"

# -timeout: the slowest input takes well under a second, so 20 s means a hang.
# -error_exitcode: libFuzzer's own default, 77, is the status that means "skipped" here.
"$build/fuzz/rinktool-fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -error_exitcode=1 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
