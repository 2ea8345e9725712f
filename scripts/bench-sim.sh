#!/usr/bin/env bash
# The simulator's and the physics layer's figures from a built bench tree,
# as `name: value` lines (scripts/bench.sh prints them among its own):
#   physics_over_bare_tuned           one fixed step of our physics layer over a bare
#                                     Bullet world set up the same way, both in one run
#   sim_frames_per_second             fistfight-sim's whole fights per second of one
#                                     core, scene loads included (median of 5 runs)
#   allocations_in_worst_fight_frame  the most heap allocations (operator new) any frame
#                                     of a scripted 60-second fight makes, spawns and loot
#                                     included, every frame counted from the first in a
#                                     fresh world
#   bullet_allocations_in_worst_fight_frame
#                                     the same for what Bullet takes through its own
#                                     allocator (which operator new never sees)
# Every program runs pinned to one core; each prints its own lines first.
#
#   scripts/bench-sim.sh [BUILD_DIR] [CORE]    (default build/bench, the last usable core)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bench}
core=${2:-$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | tail -1 | sed 's/.*-//')}
for b in physics_step sim_speed fight_allocations; do
    [[ -x "$bin/bench/bench-$b" ]] || { echo "bench-sim.sh: no $bin/bench/bench-$b (build the bench preset)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The value of `name: value` line NAME in FILE.
value() { sed -n "s/^$1: //p" "$2" | head -1; }

echo "-- bench-physics_step"
taskset -c "$core" "$bin/bench/bench-physics_step" | tee "$work/physics.txt"
echo "-- bench-sim_speed"
taskset -c "$core" "$bin/bench/bench-sim_speed" 40 5 | tee "$work/sim.txt"
echo "-- bench-fight_allocations"
taskset -c "$core" "$bin/bench/bench-fight_allocations" 60 | tee "$work/allocations.txt"

echo "physics_over_bare_tuned: $(value layer_over_bare_tuned "$work/physics.txt")"
echo "sim_frames_per_second: $(value sim_frames_per_second "$work/sim.txt")"
echo "allocations_in_worst_fight_frame: $(value allocations_in_worst_fight_frame "$work/allocations.txt")"
echo "bullet_allocations_in_worst_fight_frame: $(value bullet_allocations_in_worst_fight_frame "$work/allocations.txt")"
