#!/bin/bash
# fistfight-sim plays a few whole fights and prints its table: every row is
# there with a number per side, the wins and timeouts add up to the fights,
# the same seed prints the same table, and a bad opponent key is refused.
set -euo pipefail
sim="$1/src/app/fistfight-sim"
fail() { echo "FAIL: $*"; echo "$table"; exit 1; }

table=$("$sim" --fights 3 --seed 7)
first=$(echo "$table" | head -1)
[[ "$first" == "fights: 3  scene: Fight  opponent: (scene's)  seed: 7" ]] || fail "header: $first"
echo "$table" | sed -n 2p | grep -Eq '^ +player +opponent$' || fail "column heads"
for row in "wins" "hits landed" "hits per fight" "mean damage per hit" "knockouts dealt"; do
    echo "$table" | grep -Eq "^$row +[0-9.]+ +[0-9.]+$" || fail "row \"$row\""
done
echo "$table" | grep -Eq '^mean fight length +[0-9.]+ s$' || fail "fight length"
echo "$table" | grep -Eq '^timeouts +[0-9]+$' || fail "timeouts"
wins=$(echo "$table" | awk '/^wins/ {print $2 + $3}')
timeouts=$(echo "$table" | awk '/^timeouts/ {print $2}')
(( wins + timeouts == 3 )) || fail "wins $wins + timeouts $timeouts != 3"

again=$("$sim" --fights 3 --seed 7)
[[ "$again" == "$table" ]] || fail "the same seed played differently"

if "$sim" --fights 1 --config configs/ai/NoSuchOpponent >/dev/null 2>&1; then fail "a missing config was taken"; fi
set +e
"$sim" --fights 0 >/dev/null 2>&1
code=$?
set -e
(( code == 2 )) || fail "--fights 0 exited with $code"
echo "ok"
