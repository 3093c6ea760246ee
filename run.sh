#!/usr/bin/env bash
# Sets up, builds, installs the programs of the build into the machine and starts a session
# with Quilmere as its shell (in a window when a display is available; see README, "Sessions").
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
build/bin/brightfell install
exec build/bin/brightfell "$@"
