#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over our sources (or the files given). It
# configures a build folder of its own (build-tidy/: clang's flags, no precompiled headers, which
# clang-tidy cannot read from g++) for the compile commands; nothing is compiled.
# Prints the findings; exits non-zero when clang-tidy reports any.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TS_TIDY_BUILD_DIR:-$root/build-tidy}"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DTS_PCH=OFF -DTS_BUILD_BENCH=OFF >/dev/null
fi
tidy="$(command -v clang-tidy || command -v clang-tidy-14 || true)"
if [ -z "$tidy" ]; then
  echo "tidy: clang-tidy is not installed (tools/setup.sh installs it)" >&2
  exit 2
fi
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(cd "$root" && git ls-files 'src/*.cpp' 'tools/*.cpp' 'gameserver/*.cpp' | grep -v '^src/engine/jni/')
fi
jobs="${TS_TIDY_JOBS:-4}"
cd "$root"
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null | tee /tmp/tidy.$$.log
found=$(grep -c 'warning:\|error:' /tmp/tidy.$$.log || true)
rm -f /tmp/tidy.$$.log
echo "tidy: $found findings"
[ "$found" -eq 0 ]
