#!/usr/bin/env bash
# Installs the distribution packages the build, the tests and the sessions need, when any is
# missing. Runs as root, or through sudo for a user.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang clang-format-14 libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind linux-perf
  libpng-dev libfreetype-dev libsdl2-dev libattr1-dev attr
  fonts-dejavu-core fonts-dejavu-extra fonts-wine
  imagemagick xvfb xauth xdotool x11-xkb-utils x11-utils
  openbox
  scdoc dpkg-dev file desktop-file-utils time
  strace
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
