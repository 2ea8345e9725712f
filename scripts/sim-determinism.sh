#!/usr/bin/env bash
# Do this tree's fights come out exactly as a base revision's? Builds
# fistfight-sim and fistfight here and at the base (exported into build/, no
# worktree is registered), plays the same set of seeds, scenes and opponent
# records with both simulators and the same scripted minute of presses
# (scripts/determinism-presses.json, with world dumps) on each scene with
# both games, and compares tables and dumps byte for byte. Engine work that
# must not change the game (speed-ups, caches, pools) is checked this way.
#
#   scripts/sim-determinism.sh [BASE]     BASE: a commit or branch (default: main)
#   scripts/sim-determinism.sh --print SIM [GAME]
#                                         prints the tables (and dumps) of one build
# Environment: JOBS (build jobs, default 6).
# Exit code: 0 all tables identical, 1 a table differs, 2 usage or build failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-6}

# Every table the check compares: "scene seed config fights [time limit]".
cases() {
    local scene seed config
    for scene in Fight FightSpinner Walk1; do
        for seed in 1 7 2024; do
            for config in - configs/ai/Rookie configs/ai/Jabber configs/ai/Juggernaut; do
                echo "$scene $seed $config 8"
            done
        done
    done
    echo "Level2 3 - 2 20"
    echo "SimpleScene 5 configs/ai/Scrapper 2 20"
}

# The scenes the scripted minute is played on, with a dump every 20 seconds.
scripted_scenes="Fight FightSpinner Walk1 Level2"

print_tables() {
    local sim=$1 game=${2:-} scene seed config fights limit
    while read -r scene seed config fights limit; do
        local args=(--scene "$scene" --seed "$seed" --fights "$fights")
        [[ "$config" != - ]] && args+=(--config "$config")
        [[ -n "${limit:-}" ]] && args+=(--time-limit "$limit")
        echo "== ${args[*]}"
        "$sim" "${args[@]}" 2>&1 || echo "(exit code $?)"
    done < <(cases)
    [[ -n "$game" ]] || return 0
    for scene in $scripted_scenes; do
        echo "== scripted minute on $scene"
        "$game" --headless --script "$root/scripts/determinism-presses.json" --scene "$scene" 2>/dev/null ||
            echo "(exit code $?)"
    done
}

if [[ "${1:-}" == --print ]]; then
    [[ -x "${2:-}" ]] || { echo "usage: $0 --print SIM [GAME]" >&2; exit 2; }
    print_tables "$2" "${3:-}"
    exit 0
fi
base=${1:-main}
cd "$root"
git rev-parse --verify --quiet "$base^{commit}" >/dev/null || { echo "$0: no revision \"$base\"" >&2; exit 2; }

build_sim() {  # source dir, build dir
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DFF_BUILD_TESTS=OFF -DFF_BUILD_BENCH=OFF >/dev/null
    cmake --build "$2" -j "$jobs" --target fistfight-sim fistfight >/dev/null
}

echo "building this tree"
build_sim "$root" "$root/build/determinism-here" || exit 2
base_tree="$root/build/determinism-base"
echo "building $base ($(git rev-parse --short "$base"))"
# Exported once per base commit (files dated now, built from scratch); the
# same base again reuses the export and its build.
base_commit=$(git rev-parse "$base^{commit}")
if [[ "$(cat "$base_tree/.exported" 2>/dev/null)" != "$base_commit" ]]; then
    rm -rf "$base_tree"
    mkdir -p "$base_tree"
    git archive "$base_commit" | tar -x -m -C "$base_tree"
    echo "$base_commit" >"$base_tree/.exported"
fi
build_sim "$base_tree" "$base_tree/build/release" || exit 2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
print_tables "$base_tree/build/release/src/app/fistfight-sim" "$base_tree/build/release/src/app/fistfight" \
    >"$out/base.txt"
print_tables "$root/build/determinism-here/src/app/fistfight-sim" "$root/build/determinism-here/src/app/fistfight" \
    >"$out/here.txt"
count=$(grep -c '^== ' "$out/base.txt")
if cmp -s "$out/base.txt" "$out/here.txt"; then
    echo "identical: all $count tables and scripted runs"
    exit 0
fi
echo "DIFFERENT: the tables or dumps of $base and of this tree differ" >&2
{ diff "$out/base.txt" "$out/here.txt" | cut -c1-300 | head -40; } >&2 || true
exit 1
