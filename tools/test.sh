#!/usr/bin/env bash
# Builds Zelvane and runs every test: a short fuzzing run of each libFuzzer target (clang, ASan,
# UBSan), the whole suite built as released with warnings as errors, the Debian package built
# afresh and checked, and last the whole suite once more built with AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
fuzz_seconds=${ZELVA_FUZZ_SECONDS:-20}

tools/install-deps.sh

echo "== fuzzing (${fuzz_seconds} s per target)"
cmake -S . -B build-fuzz -DZELVA_FUZZ=ON -DZELVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz -j"$jobs"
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
cmake -S . -B build-test -DZELVA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 300

echo "== package"
deb=$(tools/package.sh)
tests/package/check_package.sh "$deb"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -DZELVA_WERROR=ON -DZELVA_SANITIZE=ON -DZELVA_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
