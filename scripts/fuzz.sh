#!/usr/bin/env bash
# Fuzzes the scene loader for a bounded time (default 60 s) with clang's libFuzzer.
# The fuzzer is built in the sanitizer tree (preset asan: clang, AddressSanitizer,
# UndefinedBehaviorSanitizer, the libraries instrumented for libFuzzer), so CI
# compiles the game once for both the sanitized suites and the fuzz run.
# The dictionary is the hand-written syntax words of fuzz/scene.dict plus the
# type, field and operation names and asset keys of the build and assets/ now.
# The length limit lets the shipped scenes (up to ~30 KB) be read whole.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh --with-test-tools
jobs=$(nproc); (( jobs > 16 )) && jobs=16
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target fuzz-scene-loader fuzz-dictionary
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus="$work/corpus"
mkdir "$corpus"
cp fuzz/corpus/*.json "$corpus"/
cp assets/scenes/*.json "$corpus"/ 2>/dev/null || true
cat fuzz/scene.dict > "$work/scene.dict"
./build/asan/fuzz/fuzz-dictionary assets >> "$work/scene.dict"
# A crashing input outlives the run, where the message below says.
artifacts=${FF_FUZZ_ARTIFACTS:-build/asan/fuzz-artifacts/}
mkdir -p "$artifacts"
echo "dictionary: $(grep -c '^"' "$work/scene.dict") words; corpus: $(ls "$corpus" | wc -l) files;" \
  "crashing inputs go to $artifacts"
./build/asan/fuzz/fuzz-scene-loader -max_total_time="$seconds" -max_len=32768 -print_final_stats=1 \
  -dict="$work/scene.dict" -artifact_prefix="$artifacts" "$corpus"
