#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one (each prints its times and its ratios
# against the host tools). Fails when a benchmark fails to run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIGHTFELL_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
status=0
for bench in "$build"/bin/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" || status=1
done
echo "== sdl_session"
bench/display/sdl_session.sh "$build" || status=1
exit $status
