#!/usr/bin/env bash
# A minute of the session fuzzer (fuzz/session_fuzzer.cpp) from its seeds: the sample
# leagues and every malformed league. It builds with clang in build-fuzz beside the sources
# (the sanitized gcc tree cannot link libFuzzer) and fails on any crash, sanitizer report,
# leak or hang that the fuzzer finds. Status 77 (skipped) when clang or libFuzzer is missing.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${RINKTOOL_FUZZ_BUILD:-$source_dir/build-fuzz}
seconds=${RINKTOOL_FUZZ_SECONDS:-60}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

bash "$source_dir/fuzz/run.sh" "$build" "$seconds" --fresh > "$log" 2>&1
status=$?
if [ "$status" = 77 ]; then
  cat "$log"
  echo "skipped: no clang with libFuzzer"
  exit 77
fi
grep -E '^(#[0-9]+ +DONE|Done|stat::)' "$log" || true
if [ "$status" = 3 ]; then
  tail -n 80 "$log" >&2
  echo "FAIL: the fuzzers did not build (see above)" >&2
  exit 1
fi
if [ "$status" != 0 ]; then
  tail -n 80 "$log" >&2
  echo "FAIL: the fuzzer found a fault (status $status); the input is in $build/fuzz-artifacts" >&2
  exit 1
fi
grep -q '^Done [0-9]* runs' "$log" || { tail -n 40 "$log" >&2; echo "FAIL: the fuzzer did not run" >&2; exit 1; }
echo "ok: ${seconds} s of fuzzing without a fault"

# Ten seconds of the import's readers (fuzz/import_fuzzer.cpp) from the seeds it writes.
FUZZ_TARGET=import bash "$source_dir/fuzz/run.sh" "$build" 10 --fresh > "$log" 2>&1
status=$?
grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
if [ "$status" != 0 ]; then
  tail -n 80 "$log" >&2
  echo "FAIL: the import fuzzer found a fault (status $status); the input is in $build/import-fuzz-artifacts" >&2
  exit 1
fi
grep -q '^Done [0-9]* runs' "$log" || { tail -n 40 "$log" >&2; echo "FAIL: the import fuzzer did not run" >&2; exit 1; }
echo "ok: 10 s of the import fuzzer without a fault"
