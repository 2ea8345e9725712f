#!/usr/bin/env bash
# The browser build's tests: installs what they need, builds the web preset
# (page, headless test suite, simulator), then runs
#   - the headless test suite under node (ctest --preset web);
#   - fistfight-sim in wasm against the native one: the same table for the same seeds;
#   - the phone tests in headless Chromium (tests/web; screenshots in build/web-shots).
# The native simulator comes from build/debug (scripts/test.sh builds it; built here if missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web --web-test
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc); (( jobs > 16 )) && jobs=16
passed=0
failed=0
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
if ctest --preset web -j "$jobs"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

native=build/debug/src/app/fistfight-sim
if [[ ! -x $native ]]; then
  cmake --preset debug >/dev/null
  cmake --build --preset debug -j "$jobs" --target fistfight-sim
fi
sim_ok=1
for args in "--fights 12 --seed 1" "--fights 8 --seed 42 --scene FightSpinner"; do
  # shellcheck disable=SC2086
  if ! diff <("$native" $args) <(node build/emscripten/src/app/fistfight-sim.js $args); then
    echo "fistfight-sim $args: the wasm table differs from the native one (above)"
    sim_ok=0
  fi
done
if (( sim_ok )); then
  echo "fistfight-sim: the wasm build prints the native table for the same seeds"
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

(cd tests/web && { [[ -d node_modules/playwright-core ]] || npm install --no-audit --no-fund; })
if (cd tests/web && node --test --test-concurrency=1 phone.test.mjs); then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
echo "web: $passed passed, $failed failed"
(( failed == 0 ))
