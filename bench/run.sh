#!/usr/bin/env bash
# Builds Release into build-bench and measures Brightfell process against process: a fresh
# `brightfell` process against a fresh process of the tool a user would use instead, on the
# same host files, in pairs (the order alternates), and prints one table of the medians:
#
#   work | entries | time | reference | ratio | aim
#
# Session rows run a headless Quilmere session with an input script; their time is the
# session's less that of the same script on an empty source (start-up and shut-down), so
# that what is left is the work itself. Memory rows give the session's peak RSS.
#
#   bench/run.sh              every row
#   bench/run.sh dir copy     only the rows whose key is named: dir, dos-copy, engine, find,
#                             open, blit, sdl
# BENCH_RUNS (default 5) pairs per row; rows whose one run takes over 20 s run 1 pair.
# BENCH_BIG=0 leaves out the 100,000-entry sizes and the 40,000-file and 1 GB copies.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIGHTFELL_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
bf=$repo/$build/bin/brightfell
runs=${BENCH_RUNS:-5}
big=${BENCH_BIG:-1}
want=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/brightfell-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
rows=()

wanted() {
  [ ${#want[@]} -eq 0 ] && return 0
  local w
  for w in "${want[@]}"; do [ "$w" = "$1" ] && return 0; done
  return 1
}

# Microseconds taken by "$@", its output thrown away; fails when the command fails.
elapsed() {
  local start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>"$work/stderr" || { echo "failed: $*" >&2; cat "$work/stderr" >&2; return 1; }
  echo $((${EPOCHREALTIME/./} - start))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
seconds() { awk -v u="$1" 'BEGIN {printf "%.3f s", u/1e6}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b <= 0) print "-"; else printf "%.2fx", a/b}'; }
row() { rows+=("$(printf '%s\t%s\t%s\t%s\t%s\t%s' "$@")"); printf '  %s | %s | %s | %s | %s | %s\n' "$@" >&2; }

# pair PREPARE TOOL... -- BRIGHTFELL...: paired medians into $tool_us and $bf_us. PREPARE
# runs untimed before each side (clearing a target, say).
pair() {
  local prepare=$1; shift
  local tool=() mine=()
  while [ "$1" != "--" ]; do tool+=("$1"); shift; done
  shift
  mine=("$@")
  local t=() b=() i n=$runs
  for ((i = 0; i < n; ++i)); do
    if ((i % 2 == 0)); then
      $prepare; t+=("$(elapsed "${tool[@]}")")
      $prepare; b+=("$(elapsed "${mine[@]}")")
    else
      $prepare; b+=("$(elapsed "${mine[@]}")")
      $prepare; t+=("$(elapsed "${tool[@]}")")
    fi
    ((i == 0 && b[0] > 20000000)) && n=1
  done
  tool_us=$(median "${t[@]}")
  bf_us=$(median "${b[@]}")
}

# A machine in $1 whose drive D: is the host folder $2 and E: the host folder $3, with the
# intro's wait left out and the program manager as the shell.
make_machine() {
  mkdir -p "$2" "$3"
  BRIGHTFELL_MACHINE=$1 "$bf" install >/dev/null
  sed -i "s|^C=drive_c\$|C=drive_c\nD=$2\nE=$3|" "$1/machine.ini"
  printf '[IntroPanel]\r\nMinDisplayTime=0\r\n' >"$1/drive_c/QUILMERE/QUILMERE.INI"
  printf '[boot]\r\nshell=progman.exe\r\n' >"$1/drive_c/WINDOWS/SYSTEM.INI"
}

# session MACHINE SCRIPT: a headless Quilmere session of the machine with the input script.
session() {
  BRIGHTFELL_MACHINE=$1 BRIGHTFELL_DISPLAY=headless BRIGHTFELL_SCRIPT=$2 BRIGHTFELL_CLOCK=1991-05-01T09:00:00 \
    "$bf" 'C:\QUILMERE\QUILMERE.EXE'
}

# Folders of empty files: make_files DIR COUNT FORMAT (a printf format of the number).
make_files() {
  mkdir -p "$1"
  (cd "$1" && seq -f "$3" 1 "$2" | xargs touch)
}

# A tree of COUNT files of mixed sizes (0 to 64 KiB, most small) in 40 folders, with 8.3
# and long names.
make_tree() {
  local dir=$1 count=$2 i size
  head -c 65536 /dev/urandom >"$work/blob"
  for ((i = 0; i < count; ++i)); do
    mkdir -p "$dir/folder$((i % 40))"
    size=$(( (i * 7919) % 97 < 80 ? (i * 131) % 4096 : (i * 7919) % 65536 ))
    if ((i % 3 == 0)); then
      head -c "$size" "$work/blob" >"$dir/folder$((i % 40))/A long host name $i.text"
    else
      head -c "$size" "$work/blob" >"$dir/folder$((i % 40))/F$i.DAT"
    fi
  done
}

sizes=(1451 10000)
((big)) && sizes+=(100000)

# --- brightfell dos dir against ls -fl ---------------------------------------------------
if wanted dir; then
  for kind in short long; do
    for n in "${sizes[@]}"; do
      dir=$work/dir-$kind-$n
      if [ $kind = short ]; then make_files "$dir" "$n" 'F%07g.TXT'; else make_files "$dir" "$n" 'A long host file name %g.text'; fi
      m=$work/m-dir-$kind-$n
      make_machine "$m" "$dir" "$work/empty"
      export BRIGHTFELL_MACHINE=$m
      "$bf" dos dir 'D:\*.*' >/dev/null  # the first listing gives out the aliases
      pair true ls -fl "$dir" -- "$bf" dos dir 'D:\*.*'
      unset BRIGHTFELL_MACHINE
      if [ $kind = short ]; then work_name="dos dir, 8.3 names"; aim=1.2x; else work_name="dos dir, long names"; aim=1.5x; fi
      row "$work_name" "$n" "$(seconds "$bf_us")" "$(seconds "$tool_us") ls -fl" "$(ratio "$bf_us" "$tool_us")" "$aim"
      rm -rf "$dir" "$m"
    done
  done
fi

# --- brightfell dos copy -r against cp -a -------------------------------------------------
if wanted dos-copy; then
  src=$work/tree2000
  make_tree "$src" 2000
  m=$work/m-copy
  make_machine "$m" "$work/copy-d" "$work/copy-e"
  clear_copy() { rm -rf "$work/copy-e/TREE" "$work/cp-target"; }
  export BRIGHTFELL_MACHINE=$m
  pair clear_copy cp -a "$src" "$work/cp-target" -- "$bf" dos copy -r "$src" 'E:\TREE'
  unset BRIGHTFELL_MACHINE
  row "dos copy -r, mixed tree" 2000 "$(seconds "$bf_us")" "$(seconds "$tool_us") cp -a" "$(ratio "$bf_us" "$tool_us")" 1.3x
  clear_copy
  rm -rf "$m" "$work/copy-d" "$work/copy-e"
fi

# --- the copy engine in a session: D:\TREE dragged onto drive E: -------------------------
# The drive D: opened from the slate, its folder TREE chosen in the file list, the trail's
# entry of it dropped on drive E:.
cat >"$work/copy.txt" <<'EOF'
idle
dblclick 124 50
idle
click 300 197
idle
drag 120 131 214 50
idle
quit
EOF
# The checksums of the files below a folder, sorted: the same for a whole copy.
contents() { find "$1" -type f -exec md5sum {} + | cut -d' ' -f1 | sort | md5sum; }
engine_row() {
  local label=$1 n=$2 aim=$3 maker=$4
  local d=$work/engine-d e=$work/engine-e m=$work/m-engine
  rm -rf "$d" "$e" "$m"
  mkdir -p "$d/TREE"
  make_machine "$m" "$d" "$e"
  clear_engine() { rm -rf "$work/engine-e"/* "$work/cp-target"; }
  # The baseline: the same session with TREE empty.
  local base=() i
  for ((i = 0; i < runs; ++i)); do clear_engine; base+=("$(elapsed session "$m" "$work/copy.txt")"); done
  local base_us
  base_us=$(median "${base[@]}")
  $maker "$d/TREE"
  pair clear_engine cp -a "$d/TREE" "$work/cp-target" -- session "$m" "$work/copy.txt"
  # Every file arrived with its size and bytes (some long names come back as aliases, so the
  # files are compared by their contents, not their names).
  [ "$(contents "$d/TREE")" = "$(contents "$e/TREE")" ] || { echo "engine: the copy differs from its source" >&2; exit 1; }
  bf_us=$((bf_us - base_us))
  row "$label" "$n" "$(seconds "$bf_us")" "$(seconds "$tool_us") cp -a" "$(ratio "$bf_us" "$tool_us")" "$aim"
  clear_engine
  rm -rf "$d" "$e" "$m"
}
make_tree_2000() { make_tree "$1" 2000; }
one_byte_files() {
  local i
  for ((i = 0; i < 40; ++i)); do
    mkdir -p "$1/D$i"
    (cd "$1/D$i" && seq -f 'F%05g.TXT' 1 1000 | xargs -n 1000 sh -c 'for f; do printf x >"$f"; done' sh)
  done
}
one_big_file() { head -c 1G /dev/urandom >"$1/BIG.DAT"; }
if wanted engine; then
  engine_row "copy engine, mixed tree" 2000 1.3x "make_tree_2000"
  if ((big)); then
    engine_row "copy engine, 1-byte files" 40000 1.5x one_byte_files
    engine_row "copy engine, one 1 GB file" 1 1.1x one_big_file
  fi
fi

# --- Find File over 50,000 entries against find -iname ------------------------------------
# Drive D: opened, the command pad rolled out, File Find, "f??????7.txt" typed (a tenth of the
# files) and started, three times over (each search reads the folders anew: it keeps no view
# of them). The baseline is the same session on the same drive without the starts (their
# idles kept), so that what is left is the searches alone: opening the drive (the tree's
# look-ahead reads each of its 50 folders to the end, finding no subfolder) is the "open
# drive" row's work. A session's start-up is noisy next to one search, so the row takes at
# least 15 runs of each, its baseline's interleaved with the pairs, and gives the time of one
# search.
searches=3
{
  printf 'idle\ndblclick 124 50\nidle\nclick 550 120\nidle\nclick 160 158\nidle\ntype "f??????7.txt"\nidle\n'
  for ((i = 0; i < searches; ++i)); do printf 'click 245 380\nidle\n'; done
  printf 'quit\n'
} >"$work/find.txt"
grep -v '^click 245 380$' "$work/find.txt" >"$work/find-base.txt"
if wanted find; then
  d=$work/find-d m=$work/m-find
  mkdir -p "$d"
  make_machine "$m" "$d" "$work/empty"
  for ((i = 0; i < 50; ++i)); do make_files "$d/DIR$i" 999 'F%07g.TXT'; done
  find_runs=$((runs > 15 ? runs : 15))
  base=() t=() b=()
  for ((i = 0; i < find_runs; ++i)); do
    base+=("$(elapsed session "$m" "$work/find-base.txt")")
    if ((i % 2 == 0)); then
      t+=("$(elapsed find "$d" -iname 'f??????7.txt')")
      b+=("$(elapsed session "$m" "$work/find.txt")")
    else
      b+=("$(elapsed session "$m" "$work/find.txt")")
      t+=("$(elapsed find "$d" -iname 'f??????7.txt')")
    fi
  done
  tool_us=$(median "${t[@]}")
  bf_us=$((($(median "${b[@]}") - $(median "${base[@]}")) / searches))
  row "Find File, F??????7.TXT" 50000 "$(seconds "$bf_us")" "$(seconds "$tool_us") find -iname" "$(ratio "$bf_us" "$tool_us")" 1.5x
  rm -rf "$d" "$m"
fi

# --- opening a drive whose root holds one folder of long names ----------------------------
cat >"$work/open.txt" <<'EOF'
idle
dblclick 124 50
idle
quit
EOF
if wanted open; then
  for n in "${sizes[@]}"; do
    [ "$n" = 1451 ] && continue
    d=$work/open-d m=$work/m-open
    rm -rf "$d" "$m"
    mkdir -p "$d/MANY"
    make_machine "$m" "$d" "$work/empty"
    base=()
    for ((i = 0; i < runs; ++i)); do base+=("$(elapsed session "$m" "$work/open.txt")"); done
    base_us=$(median "${base[@]}")
    make_files "$d/MANY" "$n" 'A long host file name %g.text'
    t=() rss=()
    for ((i = 0; i < runs; ++i)); do
      t+=("$(elapsed /usr/bin/time -f %M -o "$work/rss" env BRIGHTFELL_MACHINE="$m" BRIGHTFELL_DISPLAY=headless \
        BRIGHTFELL_SCRIPT="$work/open.txt" "$bf" 'C:\QUILMERE\QUILMERE.EXE')")
      rss+=("$(cat "$work/rss")")
    done
    open_us=$(($(median "${t[@]}") - base_us))
    row "open drive, one folder of long names" "$n" "$(seconds "$open_us")" "-" "-" "0.1 s"
    row "open drive, peak RSS" "$n" "$(awk -v k="$(median "${rss[@]}")" 'BEGIN {printf "%.1f MiB", k/1024}')" "-" "-" "30 MiB"
    rm -rf "$d" "$m"
  done
fi

# --- full-screen BitBlt in 256 colours against memcpy ------------------------------------
# One run of gdi_bench gives the memcpy and both pictures: a striped panel, and the same
# under lines of text.
if wanted blit; then
  gdi=$("$repo/$build/bin/gdi_bench")
  copy=$(echo "$gdi" | awk '/^memcpy/ {print $(NF-1)}')
  for name in bitblt8 bitblt8text; do
    line=$(echo "$gdi" | awk -v n="$name" '$1 == n')
    if [ $name = bitblt8 ]; then work_name="BitBlt 640x480, 256 colours"; else work_name="BitBlt 640x480, 256, text"; fi
    row "$work_name" 307200 "$(echo "$line" | awk '{print $2 " us"}')" "$copy us memcpy" \
      "$(echo "$line" | awk '{print $4 "x"}')" 2x
  done
fi

printf '\n%-38s %8s %12s %22s %8s %7s\n' work entries time reference ratio aim
for r in "${rows[@]}"; do
  IFS=$'\t' read -r a b c d e f <<<"$r"
  printf '%-38s %8s %12s %22s %8s %7s\n' "$a" "$b" "$c" "$d" "$e" "$f"
done

# --- the SDL session: peak RSS and idle CPU (needs Xvfb) -----------------------------------
if wanted sdl; then
  echo "== sdl_session"
  bench/display/sdl_session.sh "$build"
fi
