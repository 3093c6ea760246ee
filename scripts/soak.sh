#!/bin/bash
# The long soak: builds the sanitizer build (address and undefined behaviour) when needed
# and lets the random hand of QuilmereSoak run seed after seed for SECONDS (default 1800:
# 30 minutes). A failing seed is printed with the line that replays it.
#   scripts/soak.sh [SECONDS] [FIRST_SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
seed=${2:-$(date +%s)}
if [ ! -x build-sanitize/bin/quilmere_ui_tests ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIGHTFELL_SANITIZE=ON -DBRIGHTFELL_BENCH=OFF
fi
ASAN_OPTIONS=detect_leaks=0 cmake --build build-sanitize
# The test itself times its runs: one session may take minutes, the whole run SECONDS.
BRIGHTFELL_DISPLAY=headless BRIGHTFELL_SOAK_SECONDS="$seconds" BRIGHTFELL_SOAK_SEED="$seed" \
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-sanitize/bin/quilmere_ui_tests --gtest_filter='QuilmereSoak.*'
