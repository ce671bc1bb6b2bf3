#!/usr/bin/env bash
# Render numbers of a Release build: the frame benchmark, the time from process start to the first
# presented frame of `paver`, and its peak resident memory over a level. Starts Xvfb when no display
# is set. Usage: bench/render/run.sh [BUILD_DIR] (default build-rel, configured when missing).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-rel}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target bench_render paver >/dev/null

xvfb=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 99); do
    if [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x2048x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb=$!
      export DISPLAY=":$n"
      sleep 1
      break
    fi
  done
fi
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
tmp="$(mktemp -d)"
trap cleanup EXIT

"$build/bench/render/bench_render"

# Start-up: from launching the process to the log line that follows the first presented frame.
echo
echo "start to first presented frame (ms), 5 runs:"
for i in 1 2 3 4 5; do
  t0=$(date +%s%N)
  while IFS= read -r line; do
    case "$line" in
    *"First frame presented"*)
      t1=$(date +%s%N)
      echo "  $(((t1 - t0) / 1000000)) ms from launch; paver says: ${line#*presented }"
      break
      ;;
    esac
  done < <("$build/app/paver" --scene SampleGameScene --mute --frames 2 --seed 1 --prefs "$tmp/startup$i.json" 2>&1)
done

# Memory: the game scene left running for ten seconds.
echo
echo "peak resident memory over 600 frames of a level:"
"$build/app/paver" --scene SampleGameScene --mute --frames 600 --seed 1 --prefs "$tmp/memory.json" 2>&1 | grep "Peak resident memory"
