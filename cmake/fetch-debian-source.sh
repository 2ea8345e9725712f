#!/usr/bin/env bash
# fetch-debian-source.sh PACKAGE DEST: unpacks Debian's source package
# (with Debian's patches applied) into DEST. The deb-src entries live in a
# private apt state folder beside it, made from this machine's deb entries,
# so the machine's own apt configuration is never touched.
set -euo pipefail
package=$1
dest=$2
work="$dest.fetch"
rm -rf "$work" "$dest"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d"
: >"$work/apt/sources.list"
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$work/apt/sources.list.d/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $file ]] && sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file" >>"$work/apt/sources.list"
done
apt_options=(-o "Dir::State=$work/apt" -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::State::status=/var/lib/dpkg/status" -o "Dir::Cache=$work/apt/cache"
  -o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
  -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_options[@]}" update -qq
(cd "$work" && apt-get "${apt_options[@]}" source -qq "$package")
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -1)
if [[ -z $unpacked ]]; then
  echo "fetch-debian-source.sh: apt-get source $package unpacked nothing" >&2
  exit 1
fi
mv "$unpacked" "$dest"
rm -rf "$work"
