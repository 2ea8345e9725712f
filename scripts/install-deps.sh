#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libbullet-dev libsdl2-dev libgl-dev libgles-dev libegl-dev
  libgl1-mesa-dri libstb-dev fonts-dejavu-core nlohmann-json3-dev libsqlite3-dev
  libgtest-dev googletest libbenchmark-dev)
if [[ "${1:-}" == "--with-test-tools" ]]; then
  packages+=(clang-14 clang-format-14 libclang-rt-14-dev libfuzzer-14-dev xvfb xauth)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
