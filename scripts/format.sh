#!/usr/bin/env bash
# Formats every C and C++ source of the project with .clang-format, or with --check says which
# files differ from it and fails. The version is pinned: another clang-format lays lines out
# differently, and the check must not depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${CLANG_FORMAT:-clang-format-14}
command -v "$tool" >/dev/null || { echo "format.sh: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }

mapfile -t files < <(git ls-files '*.c' '*.cc' '*.cpp' '*.h' 2>/dev/null || \
  find platform programs tools tests fuzz bench resources -name '*.c' -o -name '*.cpp' -o -name '*.h')

if [ "${1:-}" = "--check" ]; then
  differing=$("$tool" --dry-run "${files[@]}" 2>&1 | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' \
    | cut -d: -f1 | sort -u || true)
  [ -z "$differing" ] && exit 0
  sed 's/^/not formatted: /' <<<"$differing" >&2
  echo "format.sh: $(wc -l <<<"$differing") files differ from .clang-format; scripts/format.sh lays them out" >&2
  exit 1
fi
"$tool" -i "${files[@]}"
