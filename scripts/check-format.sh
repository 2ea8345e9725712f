#!/usr/bin/env bash
# Fails when a C++ source or header differs from the project's clang-format style.
# Only *.cpp and *.hpp are checked: Markdown and data files keep their own layout.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z "$format" ]]; then
  echo "check-format: clang-format is not installed" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
bad=$("$format" --dry-run "${files[@]}" 2>&1 | grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [[ -n "$bad" ]]; then
  echo "check-format: these files differ from .clang-format (run: $format -i FILE):"
  echo "$bad"
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
