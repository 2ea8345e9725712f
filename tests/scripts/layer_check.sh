#!/bin/bash
# The layer check passes on the game's own tree and its declared libraries,
# and fails, naming the fault, on an include from a folder the library does
# not depend on, on a cycle, and on a dependency that names no library.
set -euo pipefail
build="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/cmake/CheckLayers.cmake"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -DLAYERS="$build/generated/layers.txt" -DSOURCE_DIR="$root/src" -P "$check" \
    || fail "the game's own tree does not pass"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/low/deep" "$tmp/src/high"
echo '#include "high/High.hpp"' > "$tmp/src/low/Low.cpp"
echo '#include "low/Low.hpp"' > "$tmp/src/high/High.cpp"
echo '#include "generated/Table.hpp"' > "$tmp/src/low/deep/Deep.cpp"  # no library's folder: not judged
: > "$tmp/src/high/High.hpp"
: > "$tmp/src/low/Low.hpp"

# Runs the check on LAYERS text; expects success, or failure with TEXT in the output.
expect() {
    local layers="$1" text="$2" out code=0
    printf '%b' "$layers" > "$tmp/layers.txt"
    out=$(cmake -DLAYERS="$tmp/layers.txt" -DSOURCE_DIR="$tmp/src" -P "$check" 2>&1) || code=$?
    if [[ -z "$text" ]]; then
        (( code == 0 )) || fail "expected a pass for '$layers': $out"
    else
        (( code != 0 )) || fail "expected a failure for '$layers'"
        grep -qF "$text" <<<"$out" || fail "expected '$text' for '$layers', got: $out"
    fi
}

expect 'low low\nhigh high low\n' 'low/Low.cpp includes high/High.hpp, but low does not depend on high'
expect 'low low high\nhigh high low\n' 'the dependencies of these units form a cycle: low, high'
expect 'low low ghost\nhigh high low\n' 'low depends on ghost, which is no unit'
rm "$tmp/src/high/High.cpp"
expect 'low low high\nhigh high\n' ''
# A folder inside another's is a unit of its own, judged by its own dependencies.
echo '#include "high/High.hpp"' >> "$tmp/src/low/deep/Deep.cpp"
expect 'low low high\nhigh high\ndeep low/deep\n' 'low/deep/Deep.cpp includes high/High.hpp, but deep does not depend on high'
expect 'low low high\nhigh high\ndeep low/deep high\n' ''
