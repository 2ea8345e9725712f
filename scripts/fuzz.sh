#!/usr/bin/env bash
# Fuzzes the scene loader for a bounded time (default 60 s) with clang's libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh --with-test-tools
jobs=$(nproc); (( jobs > 16 )) && jobs=16
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzz-scene-loader
corpus=$(mktemp -d)
cp fuzz/corpus/*.json "$corpus"/
cp assets/scenes/*.json "$corpus"/ 2>/dev/null || true
./build/fuzz/fuzz/fuzz-scene-loader -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -dict=fuzz/scene.dict -artifact_prefix="${FF_FUZZ_ARTIFACTS:-$corpus/}" "$corpus"
rm -rf "$corpus"
