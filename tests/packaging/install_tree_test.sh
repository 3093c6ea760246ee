#!/usr/bin/env bash
# Installs the build into a prefix, checks the tree and its run paths, moves the prefix and
# runs a headless session of a new machine from it.
#   install_tree_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
while read -r file; do
  [ -e "$work/first/$file" ] || fail "the installed tree lacks $file"
done <"$here/expected_files.txt"

# No binary may name a folder of the build or of the prefix: only \$ORIGIN-relative paths.
for binary in "$work/first/bin/brightfell" "$work/first/lib/brightfell/"*; do
  paths=$(readelf -d "$binary" 2>/dev/null | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
  for p in ${paths//:/ }; do
    case $p in '$ORIGIN'*) ;; *) fail "$(basename "$binary") has the run path $p" ;; esac
  done
done
desktop-file-validate "$work/first/share/applications/brightfell.desktop" 2>/dev/null || \
  ! command -v desktop-file-validate >/dev/null || fail "the desktop entry does not validate"
grep -q '^Categories=.*FileManager;' "$work/first/share/applications/brightfell.desktop" || fail "desktop entry category"
zcat "$work/first/share/man/man1/brightfell.1.gz" | grep -q '^\.SH ENVIRONMENT' || fail "manual page"

mv "$work/first" "$work/moved"
command=$work/moved/bin/brightfell
[ "$("$command" --version)" = "brightfell $version" ] || fail "--version says $("$command" --version)"
"$command" --help | grep -q '^  dos ' || fail "--help does not list dos"

# A new machine made by the moved installation has its programs, font and pictures, and a
# session of it shows Quilmere's frame.
cat >"$work/script.txt" <<SCRIPT
wait 1500
idle
screenshot $work/screen.png
quit
SCRIPT
BRIGHTFELL_MACHINE=$work/machine BRIGHTFELL_SCRIPT=$work/script.txt BRIGHTFELL_DISPLAY=headless \
  "$command" || fail "the session from the moved tree ended with $?"
[ -s "$work/screen.png" ] || fail "no screenshot"
for file in QUILMERE.EXE APPLETS/MULCHER.APP APPLETS/WIPELING.APP DOSPROBE.EXE; do
  [ -f "$work/machine/drive_c/QUILMERE/$file" ] || fail "the new machine lacks C:\\QUILMERE\\$file"
done
BRIGHTFELL_MACHINE=$work/machine "$command" install >/dev/null || fail "brightfell install from the moved tree"
[ -f "$work/machine/drive_c/QUILMERE/QUILMERE.FON" ] || fail "brightfell install did not bring QUILMERE.FON"
[ -f "$work/machine/drive_c/QUILMERE/WIP/BMP16/LAKE.BMP" ] || fail "brightfell install did not bring the pictures"

# The machine's host programs find the library of the installation that put them there, and
# again after the installation moved and `brightfell install` refreshed the machine.
probe() { (cd "$work" && env -u BRIGHTFELL_SESSION "$work/machine/drive_c/QUILMERE/DOSPROBE.EXE" >/dev/null 2>"$work/probe.err"); }
probe || [ $? -ne 127 ] || fail "DOSPROBE.EXE of the machine does not start: $(cat "$work/probe.err")"
mv "$work/moved" "$work/again"
BRIGHTFELL_MACHINE=$work/machine "$work/again/bin/brightfell" install >/dev/null || fail "brightfell install after the move"
probe || [ $? -ne 127 ] || fail "DOSPROBE.EXE after the move: $(cat "$work/probe.err")"
echo "the moved installation runs"
