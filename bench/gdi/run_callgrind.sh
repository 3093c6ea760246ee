#!/usr/bin/env bash
# Instructions per run of each GDI benchmark case, counted by callgrind, against memcpy of the
# framebuffer. Usage: bench/gdi/run_callgrind.sh BUILD_DIR
set -euo pipefail
bench=${1:-build}/bin/gdi_bench
runs=20
count() {  # instructions of `runs` runs of case $1
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" "$1" "$2" >/dev/null 2>&1
  callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}
for name in memcpy bitblt24 bitblt8 bitblt8text screen24 stretch; do
  # Set-up costs cancel out: (N runs) - (0 runs) of the same case.
  total=$(( $(count "$name" "$runs") - $(count "$name" 0) ))
  per=$(( total / runs ))
  [ "$name" = memcpy ] && base=$per
  printf '%-10s %12d instructions/run  %s x memcpy\n' "$name" "$per" \
    "$(awk -v a="$per" -v b="$base" 'BEGIN { printf "%.2f", a / b }')"
done
