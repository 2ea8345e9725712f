#!/usr/bin/env bash
# Builds the bench preset, runs every benchmark and prints their figures as
# `name: value` lines; the ones the README's performance table is made of are
# among them. Finishes in a few minutes on two cores once the build is there.
#
# Measured the same way every time: the software renderer (Mesa's llvmpipe,
# LIBGL_ALWAYS_SOFTWARE=1) with LP_NUM_THREADS rasteriser threads (default 1),
# each timed program pinned to one core (BENCH_CORE, default the last this
# shell may use), ratios taken from both sides in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-test-tools
jobs=$(nproc); (( jobs > 16 )) && jobs=16
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs"

bin=build/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
core=${BENCH_CORE:-$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | tail -1 | sed 's/.*-//')}
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=false

# The median of the numbers on stdin.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# The value of `name: value` line NAME in FILE.
value() { sed -n "s/^$1: //p" "$2" | head -1; }

echo "machine_cores: $(nproc --all)"
echo "machine_load_1min: $(cut -d' ' -f1 /proc/loadavg)"
echo "bench_core: $core"
echo "lp_num_threads: $LP_NUM_THREADS"

echo "== engine and game"
for b in engine_frame fighters loot AudioClips; do
  echo "-- bench-$b"
  "$bin/bench/bench-$b"
done
for b in animation progress_store; do
  echo "-- bench-$b"
  "$bin/bench/bench-$b" --benchmark_min_time=0.1 2>/dev/null
done

echo "== start-up: the game to its first frame against a bare SDL2 + OpenGL window"
# Spawn to the first presented frame (the figure), and spawn to exit beside it.
SDL_VIDEODRIVER=offscreen "$bin/bench/bench-cold_start" --runs 31 --core "$core" | tee "$work/cold-offscreen.txt"
offscreen=$(value cold_start_first_frame_ratio "$work/cold-offscreen.txt")
offscreen_exit=$(value cold_start_exit_ratio "$work/cold-offscreen.txt")
echo "cold_start_over_bare_window_offscreen: $offscreen"
echo "cold_start_to_exit_over_bare_window_offscreen: $offscreen_exit"
worst=$offscreen
if command -v xvfb-run >/dev/null; then
  env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$bin/bench/bench-cold_start" --runs 31 --core "$core" | tee "$work/cold-xvfb.txt"
  xvfb=$(value cold_start_first_frame_ratio "$work/cold-xvfb.txt")
  echo "cold_start_over_bare_window_xvfb: $xvfb"
  echo "cold_start_to_exit_over_bare_window_xvfb: $(value cold_start_exit_ratio "$work/cold-xvfb.txt")"
  worst=$(printf '%s\n%s\n' "$offscreen" "$xvfb" | sort -g | tail -1)
fi
# The worse of the two displays.
echo "cold_start_over_bare_window: $worst"

echo "== a fight frame on the software renderer, 540x960, render scale 1"
# The player presses, steps aside and throws every second, so the frames
# measured hold hits, texts and effects, not an idle player.
{
  echo "["
  for ((f = 20; f < 2000; f += 60)); do
    echo "  {\"frame\": $f, \"mouse\": \"down\", \"x\": 270, \"y\": 700},"
    echo "  {\"frame\": $((f + 1)), \"mouse\": \"move\", \"x\": $(((f / 60) % 2 ? 210 : 330)), \"y\": 700},"
    echo "  {\"frame\": $((f + 35)), \"mouse\": \"up\", \"x\": 270, \"y\": 700},"
  done
  echo "  {\"frame\": 2000, \"quit\": true}"
  echo "]"
} > "$work/fight-input.json"
for run in 1 2 3; do
  SDL_VIDEODRIVER=offscreen FF_TEST_INPUT="$work/fight-input.json" taskset -c "$core" \
    "$bin/src/app/fistfight" --scene Fight --window 540x960 --render-scale 1 --mute \
    --data-dir "$work/data-$run" --bench-frames 600 > "$work/frame-$run.txt"
done
cat "$work/frame-1.txt"
for run in 1 2 3; do value frame_ms "$work/frame-$run.txt"; done | median > "$work/frame-median.txt"
echo "fight_frame_ms_software_540x960: $(cat "$work/frame-median.txt")"

echo "== simulator and physics"
# physics_over_bare_tuned, sim_frames_per_second and
# allocations_in_worst_fight_frame, each program pinned to the bench core.
scripts/bench-sim.sh "$bin" "$core"

echo "== browser build: web_transfer_bytes, web_page_ready_over_bare_webgl2, web_frame_cpu_ms"
# Builds the page and measures it in headless Chromium (tests/web/bench.mjs).
scripts/bench-web.sh
