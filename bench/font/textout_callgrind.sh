#!/usr/bin/env bash
# Instructions that 1,000 TextOut calls of a 40-character line take, counted by callgrind
# inside the measured function only (not the set-up).
#   bench/font/textout_callgrind.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bench=$build/bin/font_textout_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect='TextOutBenchRun*' \
  "$bench" --once >/dev/null 2>"$out/log"
total=$(grep -E '^(summary|totals):' "$out/cg" | head -1 | awk '{print $2}')
echo "1000 TextOut calls of 40 characters: $total instructions ($((total / 1000)) per call)"
