#!/usr/bin/env bash
# Builds the Debian package of the build and checks its contents and control fields.
#   debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
package=$(ls "$work/out"/brightfell_"$version"_*.deb 2>/dev/null | head -1)
[ -n "$package" ] || { ls "$work/out"; fail "no brightfell_${version}_ARCH.deb"; }

dpkg-deb -c "$package" | awk '{print $NF}' | sed 's|^\./usr/||' >"$work/contents.txt"
while read -r file; do
  grep -qx "$file" "$work/contents.txt" || fail "the package lacks /usr/$file"
done <"$here/expected_files.txt"
depends=$(dpkg-deb -f "$package" Depends)
for library in libsdl2 libc6 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends ($depends) does not name $library"
done
[ "$(dpkg-deb -f "$package" Package)" = brightfell ] || fail "package name"
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "package version"
echo "package $(basename "$package"): Depends: $depends"
