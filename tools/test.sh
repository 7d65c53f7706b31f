#!/usr/bin/env bash
# Builds Zelvane and runs every test: a short fuzzing run of each libFuzzer target (clang, ASan,
# UBSan), the whole suite built as released with warnings as errors, the Debian package built
# afresh and checked, the tests of the threaded parts under ThreadSanitizer, and last the whole
# suite once more built with AddressSanitizer and UndefinedBehaviorSanitizer. The builds are
# those of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
fuzz_seconds=${ZELVA_FUZZ_SECONDS:-20}

tools/install-deps.sh

echo "== fuzzing (${fuzz_seconds} s per target)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
for fuzzer in build-fuzz/fuzz/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  work=$(mktemp -d)
  cp -r "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "-- $name"
  # A crash, a leak or a sanitizer report ends the fuzzer with a non-zero status, and the run.
  if ! (cd "$work" && "$root/$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 \
          -rss_limit_mb=2048 . >fuzz.log 2>&1); then
    tail -n 60 "$work/fuzz.log"
    echo "fuzzing $name failed; the input that failed is in $work"
    exit 1
  fi
  grep -E '^(#[0-9]+.*DONE|Done)' "$work/fuzz.log" | tail -n 1 || true
  rm -rf "$work"
done

echo "== release build, warnings as errors"
cmake --preset test >/dev/null
cmake --build --preset test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300

echo "== package"
deb=$(tools/package.sh)
tests/package/check_package.sh "$deb"

echo "== ThreadSanitizer build of the threaded parts' tests"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$jobs"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" --timeout 600

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
