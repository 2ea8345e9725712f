#!/bin/bash
# fistfight-sim plays a few whole fights and prints its table: every row is
# there with a number per side, the wins and timeouts add up to the fights,
# the same seed prints the same table, and a bad opponent key is refused
# (a key of another asset type with a message naming both types, not a crash).
set -euo pipefail
sim="$1/src/app/fistfight-sim"
table=""
fail() { echo "FAIL: $*" >&2; echo "$table" >&2; exit 1; }
# Runs the simulator; a failed run says how it ended and what it wrote.
run_sim() {
    local out code=0
    out=$("$sim" "$@" 2>&1) || code=$?
    (( code == 0 )) || fail "fistfight-sim $* exited with $code: $out"
    printf '%s\n' "$out"
}

table=$(run_sim --fights 3 --seed 7)
first=$(head -1 <<<"$table")
[[ "$first" == "fights: 3  scene: Fight  opponent: (scene's)  seed: 7" ]] || fail "header: $first"
sed -n 2p <<<"$table" | grep -Eq '^ +player +opponent$' || fail "column heads"
for row in "wins" "hits landed" "hits per fight" "mean damage per hit" "knockouts dealt"; do
    grep -Eq "^$row +[0-9.]+ +[0-9.]+$" <<<"$table" || fail "row \"$row\""
done
grep -Eq '^mean fight length +[0-9.]+ s$' <<<"$table" || fail "fight length"
grep -Eq '^timeouts +[0-9]+$' <<<"$table" || fail "timeouts"
wins=$(awk '/^wins/ {print $2 + $3}' <<<"$table")
timeouts=$(awk '/^timeouts/ {print $2}' <<<"$table")
(( wins + timeouts == 3 )) || fail "wins $wins + timeouts $timeouts != 3"

again=$(run_sim --fights 3 --seed 7)
[[ "$again" == "$table" ]] || fail "the same seed played differently: $again"

set +e
"$sim" --fights 1 --config configs/ai/NoSuchOpponent >/dev/null 2>&1
missing=$?
"$sim" --fights 0 >/dev/null 2>&1
zero=$?
set -e
(( missing == 2 )) || fail "a missing config exited with $missing"
for key in materials/Floor templates/Stars; do
    code=0
    out=$("$sim" --fights 1 --config "$key" 2>&1) || code=$?
    (( code == 2 )) || fail "--config $key exited with $code: $out"
    grep -Eq "^fistfight-sim: --config: /config: \"$key\" is an asset of type [A-Za-z]+, expected AIConfig$" \
        <<<"$out" || fail "--config $key said: $out"
done
(( zero == 2 )) || fail "--fights 0 exited with $zero"
echo "ok"
