#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing
# (Bullet comes as Debian's source package, which the build fetches itself).
#   --with-test-tools  also the sanitizer, fuzzer, format and X tools of the tests
#   --web              also what the browser build needs (emscripten, font and compression tools)
#   --web-test         also what the browser tests need (Chromium, npm)
set -euo pipefail
packages=(build-essential cmake ninja-build lld pkg-config dpkg-dev xz-utils libsdl2-dev libgl-dev libgles-dev
  libegl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core nlohmann-json3-dev libsqlite3-dev
  libgtest-dev googletest libbenchmark-dev)
for flag in "$@"; do
  case "$flag" in
    --with-test-tools) packages+=(clang-14 clang-format-14 libclang-rt-14-dev libfuzzer-14-dev xvfb xauth) ;;
    --web) packages+=(emscripten fonttools brotli) ;;
    --web-test) packages+=(chromium) ;;
    *) echo "install-deps.sh: unknown option $flag" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from another packaging of Node.js; Debian's are only a fallback.
if [[ " $* " == *" --web"* ]]; then
  command -v node >/dev/null || missing+=(nodejs)
  [[ " $* " == *" --web-test "* ]] && ! command -v npm >/dev/null && missing+=(npm)
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
