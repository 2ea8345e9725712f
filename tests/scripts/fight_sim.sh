#!/bin/bash
# fistfight-sim plays a few whole fights and prints its table: every row is
# there with a number per side, the wins and timeouts add up to the fights,
# the same seed prints the same table, and a bad opponent key is refused
# (a key of another asset type with a message naming both types, not a crash).
# The plain bot is named in the header; --road prints one row per round
# stop of the loader's list in road order, and --json the same as JSON.
# --walks plays walking levels whole, alone or as the road's walking stops.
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
# The same for runs that report progress on stderr: only what they print.
run_sim_out() {
    local out code=0
    out=$("$sim" "$@" 2>/dev/null) || code=$?
    (( code == 0 )) || fail "fistfight-sim $* exited with $code"
    printf '%s\n' "$out"
}

table=$(run_sim --fights 3 --seed 7)
first=$(head -1 <<<"$table")
[[ "$first" == "fights: 3  scene: Fight  opponent: (scene's)  seed: 7  bot: mixed" ]] || fail "header: $first"
sed -n 2p <<<"$table" | grep -Eq '^ +player +opponent$' || fail "column heads"
for row in "wins" "hits landed" "hits per fight" "mean damage per hit" "knockouts dealt"; do
    grep -Eq "^$row +[0-9.]+ +[0-9.]+$" <<<"$table" || fail "row \"$row\""
done
grep -Eq '^mean fight length +[0-9.]+ s$' <<<"$table" || fail "fight length"
grep -Eq '^fights with a knockout +[0-9]+$' <<<"$table" || fail "fights with a knockout"
grep -Eq '^timeouts +[0-9]+$' <<<"$table" || fail "timeouts"
wins=$(awk '/^wins/ {print $2 + $3}' <<<"$table")
timeouts=$(awk '/^timeouts/ {print $2}' <<<"$table")
(( wins + timeouts == 3 )) || fail "wins $wins + timeouts $timeouts != 3"

again=$(run_sim --fights 3 --seed 7)
[[ "$again" == "$table" ]] || fail "the same seed played differently: $again"

plain=$(run_sim --fights 2 --bot plain --scene SimpleScene)
[[ "$(head -1 <<<"$plain")" == "fights: 2  scene: SimpleScene  opponent: (scene's)  seed: 1  bot: plain" ]] ||
    fail "plain header: $(head -1 <<<"$plain")"

table=$(run_sim_out --road --fights 2 --bot plain)
[[ "$(head -1 <<<"$table")" == "road: SceneManager  bot: plain  fights per stop: 2  seed: 1" ]] ||
    fail "road header"
stops=$(awk 'NR > 2 {print $1 ":" $2 ":" $3}' <<<"$table" | tr '\n' ' ')
[[ "$stops" == "0:SimpleScene:Brawler 1:Level2:Scrapper 3:Level3:Ironjaw 4:Level4:Juggernaut " ]] ||
    fail "road stops: $stops"
awk 'NR > 2 && !($4 == 2 && $5 <= 2 && $6 ~ /%$/ && $8 == "s" && $9 <= 2) {exit 1}' <<<"$table" ||
    fail "road rows"

table=$(run_sim_out --road --fights 2 --json)
for key in scene opponent fights player_wins mean_fight_s knockout_fights; do
    (( $(grep -c "\"$key\":" <<<"$table") == 4 )) || fail "JSON key $key is not in each of the 4 stops"
done
[[ "$(head -c 1 <<<"$table")" == "[" ]] || fail "the road's JSON is not a list"
# With --walks the walking stops come in too, each a whole walk that ends
# won or lost (never timed out within three stations' limits).
table=$(run_sim_out --road --walks --fights 1 --bot plain)
stops=$(awk 'NR > 2 {print $1 ":" $2}' <<<"$table" | tr '\n' ' ')
[[ "$stops" == "0:SimpleScene 1:Level2 2:Walk1 3:Level3 4:Level4 5:Walk2 " ]] || fail "road stops with walks: $stops"
grep -Eq '^ +2 +Walk1 +Rookie, Bouncer, Ringleader +1 +[01] .* 0$' <<<"$table" || fail "the first walk's row"
table=$(run_sim --scene Walk2 --walks --fights 1)
grep -Eq '^wins +[01] +[01]$' <<<"$table" || fail "a walk played alone"
grep -Eq '^timeouts +0$' <<<"$table" || fail "a walk timed out"

table=$(run_sim --fights 2 --json)
grep -q '"player_wins": [0-2],' <<<"$table" || fail "a run's JSON has no player_wins"

set +e
"$sim" --fights 1 --bot fancy >/dev/null 2>&1
badbot=$?
"$sim" --road --scene Level2 >/dev/null 2>&1
roadscene=$?
"$sim" --fights 1 --config configs/ai/NoSuchOpponent >/dev/null 2>&1
missing=$?
"$sim" --fights 0 >/dev/null 2>&1
zero=$?
"$sim" --walks --scene Walk1 --config configs/ai/Rookie >/dev/null 2>&1
walkconfig=$?
set -e
(( missing == 2 )) || fail "a missing config exited with $missing"
(( badbot == 2 )) || fail "an unknown bot style exited with $badbot"
(( roadscene == 2 )) || fail "--road with --scene exited with $roadscene"
(( walkconfig == 2 )) || fail "--walks with --config exited with $walkconfig"
for key in materials/Floor templates/Stars; do
    code=0
    out=$("$sim" --fights 1 --config "$key" 2>&1) || code=$?
    (( code == 2 )) || fail "--config $key exited with $code: $out"
    grep -Eq "^fistfight-sim: --config: /config: \"$key\" is an asset of type [A-Za-z]+, expected AIConfig$" \
        <<<"$out" || fail "--config $key said: $out"
done
(( zero == 2 )) || fail "--fights 0 exited with $zero"
echo "ok"
