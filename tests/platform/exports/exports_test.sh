#!/usr/bin/env bash
# libplatform.so exports its API and nothing else: the names of its defined dynamic symbols
# are exactly the functions the API headers declare with EXPORT, and every function the
# headers declare carries EXPORT (a declaration without it would be hidden in the library).
#   exports_test.sh LIBRARY INCLUDE_DIR
set -euo pipefail
library=$1 include=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Functions at the start of a line, with or without EXPORT; the name is the last word before
# the first parenthesis.
declared() {
  grep -hE '^(EXPORT )?[A-Za-z_][A-Za-z0-9_ *&]*[ *&][A-Za-z_][A-Za-z0-9_]*\(' "$include"/*.h |
    grep -vE '^(typedef|static_assert|struct|union|enum|extern|namespace|template|using|class|return|if|for|while)\b' |
    sed -E 's/\(.*//; s/.*[ *&]//'
}
grep -hE '^EXPORT ' "$include"/*.h | sed -E 's/\(.*//; s/.*[ *&]//' | sort -u >"$work/api"
declared | sort -u >"$work/declared"
nm -D --defined-only "$library" | awk '{print $NF}' | sort -u >"$work/exported"

[ -s "$work/api" ] || { echo "FAIL: no EXPORT declaration found in $include" >&2; exit 1; }
if ! comm -23 "$work/declared" "$work/api" >"$work/unmarked" || [ -s "$work/unmarked" ]; then
  echo "FAIL: declared in $include without EXPORT:" >&2
  sed 's/^/  /' "$work/unmarked" >&2
  status=1
fi
comm -13 "$work/api" "$work/exported" >"$work/extra"
if [ -s "$work/extra" ]; then
  echo "FAIL: $(basename "$library") exports $(wc -l <"$work/extra") names that $include does not declare:" >&2
  c++filt <"$work/extra" | head -40 | sed 's/^/  /' >&2
  status=1
fi
comm -23 "$work/api" "$work/exported" >"$work/missing"
if [ -s "$work/missing" ]; then
  echo "FAIL: declared with EXPORT in $include but not exported by $(basename "$library"):" >&2
  sed 's/^/  /' "$work/missing" >&2
  status=1
fi
[ $status -ne 0 ] || echo "$(wc -l <"$work/exported") names exported, each declared in $include"
exit $status
