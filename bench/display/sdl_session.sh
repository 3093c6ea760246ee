#!/usr/bin/env bash
# The sdl session's footprint as a user's desktop sees it: Quilmere as the shell in a real
# window on a virtual X server, its peak resident memory, and the CPU time it takes while
# nothing happens for 20 seconds. Usage: sdl_session.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
command="$build/bin/brightfell"
if ! command -v xvfb-run >/dev/null; then
  echo "sdl_session: xvfb-run is not installed; not measured"
  exit 0
fi
machine=$(mktemp -d)
trap 'rm -rf "$machine"' EXIT
export BRIGHTFELL_MACHINE="$machine"
"$command" install >/dev/null
printf '[IntroPanel]\r\nMinDisplayTime=0\r\n' > "$machine/drive_c/QUILMERE/QUILMERE.INI"
cat > "$machine/measure.sh" <<'SCRIPT'
BRIGHTFELL_DISPLAY=sdl "$COMMAND" 2>/dev/null &
pid=$!
sleep 5
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 20
after=$(ticks)
rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill -TERM "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v rss="$rss" -v t="$((after - before))" -v hz="$hz" 'BEGIN {
  printf "%-32s %12s %10s\n", "work", "measured", "aim"
  printf "%-32s %8.1f MiB %6d MiB\n", "SDL session, peak RSS", rss / 1024, 40
  printf "%-32s %10.2f s %8.2f s\n", "CPU while idle for 20 s, SDL", t / hz, 0.05
}'
SCRIPT
COMMAND="$(realpath "$command")" xvfb-run -a -s "-screen 0 1920x1080x24" bash "$machine/measure.sh"
