#!/usr/bin/env bash
# Builds every target (debug, warnings as errors) and runs every test, then
# the browser build's (scripts/test-web.sh) unless given --no-web (CI runs
# those as a step of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --with-test-tools
jobs=$(nproc); (( jobs > 16 )) && jobs=16
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
[[ ${1:-} == --no-web ]] || scripts/test-web.sh
