#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the sanitizer build (address and
# undefined behaviour) and a short run of each fuzz target. Ends with the test summary.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
scripts/setup.sh

jobs=$(nproc)
export BRIGHTFELL_DISPLAY=headless
fuzz_seconds=${BRIGHTFELL_FUZZ_SECONDS:-15}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIGHTFELL_SANITIZE=ON \
  -DBRIGHTFELL_BENCH=OFF >/dev/null
# Build-time tools run sanitized here; a leak in a tool that exits at once is not a failure.
ASAN_OPTIONS=detect_leaks=0 cmake --build build-sanitize -j "$jobs"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRIGHTFELL_FUZZ=ON -DBRIGHTFELL_BENCH=OFF -DBRIGHTFELL_TESTS=OFF >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz -j "$jobs" --target fuzzers

# Every suite runs in a shuffled order, so that no test leans on what an earlier one left;
# the seed is printed, and BRIGHTFELL_TEST_SEED=N runs that order again.
export GTEST_SHUFFLE=1
export GTEST_RANDOM_SEED=${BRIGHTFELL_TEST_SEED:-$(( (RANDOM % 99999) + 1 ))}
echo "test order: gtest shuffle seed $GTEST_RANDOM_SEED (BRIGHTFELL_TEST_SEED=$GTEST_RANDOM_SEED repeats it)"

status=0
summary=()
run_ctest() {
  local dir=$1 label=$2 log
  log=$(mktemp)
  if ctest --test-dir "$dir" -j "$jobs" --schedule-random --timeout 300 --output-on-failure 2>&1 | tee "$log"; then :; else status=1; fi
  summary+=("$label: $(grep -E 'tests passed|tests failed' "$log" | tail -1)")
  rm -f "$log"
}
run_ctest build "build"
# CTest runs each test in a process of its own; the suites also run whole, shuffled, so that
# state one test leaves behind for another shows. The whole-program suites start a session
# of their own for every test, so nothing is shared between their tests; they are left out
# here (run whole, they take minutes and time out under the load of the others).
whole_failed=0
for suite in build/bin/*_tests; do case $suite in *ui_tests) ;; *) echo "$suite" ;; esac; done |
  xargs -P "$jobs" -I{} sh -c '{} >"{}.shuffled.log" 2>&1 || { echo "{} failed shuffled; see {}.shuffled.log" >&2; exit 1; }' ||
  whole_failed=1
[ $whole_failed -eq 0 ] || status=1
summary+=("whole suites shuffled: $([ $whole_failed -eq 0 ] && echo 'all passed' || echo 'FAILURES')")
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-sanitize "sanitize"

# Fuzz each parser briefly from its corpus; a crash fails the run and leaves the input.
fuzz_failed=0
for fuzzer in build-fuzz/bin/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer" _fuzz)
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "fuzzing $name for ${fuzz_seconds}s"
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -artifact_prefix="$root/build-fuzz/$name-" \
       "$corpus" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz target $name failed; see build-fuzz/$name.log" >&2
    tail -30 "build-fuzz/$name.log" >&2
    fuzz_failed=1
  fi
  rm -rf "$corpus"
done
[ $fuzz_failed -eq 0 ] || status=1
summary+=("fuzz: $([ $fuzz_failed -eq 0 ] && echo 'no crashes' || echo 'CRASHES FOUND')")

summary+=("test order: seed $GTEST_RANDOM_SEED")
printf '%s\n' "${summary[@]}"
exit $status
