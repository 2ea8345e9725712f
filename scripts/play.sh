#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc); (( jobs > 16 )) && jobs=16
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
exec ./build/release/src/app/fistfight "$@"
