#!/usr/bin/env bash
# Formats the C++ sources with clang-format and the repository's .clang-format.
#   tools/format.sh           rewrites the files in place
#   tools/format.sh --check   changes nothing; lists the files that differ and exits 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
CF=${CLANG_FORMAT:-clang-format}
command -v "$CF" >/dev/null || { echo "format: $CF is not installed (tools/setup.sh installs it)" >&2; exit 2; }
# Tracked files and new ones not yet added (but not ignored ones).
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' 'gameserver/*.cpp' 'gameserver/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' ':!tests/layers/fixture/*')  # the fixture is data
if [ "${1:-}" = "--check" ]; then
  if ! out=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$CF" --dry-run --Werror 2>&1); then
    printf 'format: these files differ from .clang-format (run tools/format.sh):\n' >&2
    printf '%s\n' "$out" | grep -oE '^[^:]+\.(cpp|h)' | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
  echo "format: ${#files[@]} files follow .clang-format"
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$CF" -i
fi
