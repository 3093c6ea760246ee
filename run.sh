#!/usr/bin/env bash
# Sets up, builds, installs the programs of the build into the machine and starts a session
# with Quilmere as its shell (in a window when a display is available; see README, "Sessions").
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
build/bin/brightfell install
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${BRIGHTFELL_DISPLAY:-}${BRIGHTFELL_SCRIPT:-}" ]; then
  echo "run.sh: no graphical display here: the session runs headless, with nothing to see." >&2
  echo "run.sh: start it where DISPLAY is set, or drive it with BRIGHTFELL_SCRIPT (README, \"Sessions\")." >&2
fi
exec build/bin/brightfell "$@"
