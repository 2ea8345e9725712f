#!/usr/bin/env bash
# The browser page's figures as name: value lines (see tests/web/bench.mjs):
# builds the page, then measures it in headless Chromium at phone size.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web --web-test >&2
scripts/web.sh --build >&2
(cd tests/web && { [[ -d node_modules/playwright-core ]] || npm install --no-audit --no-fund >&2; })
node tests/web/bench.mjs
