#!/usr/bin/env bash
# The game as a web page: installs what it needs, builds the web preset into
# build/web/ (static files any web server can host) and serves it.
#   scripts/web.sh [--build] [--host HOST] [--port PORT]
#   --build      only build the page
#   --host HOST  address to serve on (default 127.0.0.1; 0.0.0.0 lets a phone
#                on the same network open it)
#   --port PORT  default 8080
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
host=127.0.0.1
port=8080
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build_only=1; shift ;;
    --host) [[ $# -ge 2 ]] || { echo "web.sh: --host needs an address" >&2; exit 2; }; host=$2; shift 2 ;;
    --port) [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }; port=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh --web
# emscripten's optimising link runs node with Debian's acorn.
export NODE_PATH=/usr/share/nodejs
jobs=$(nproc); (( jobs > 16 )) && jobs=16
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target fistfight-page
if (( build_only )); then
  echo "The page is in build/web/ (index.html and its files; serve the folder as it is)."
  exit 0
fi
exec node scripts/web/serve.mjs --root build/web --host "$host" --port "$port"
