#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over our sources (or the files given). It
# configures a build folder of its own (build-tidy/: clang's flags, no precompiled headers, which
# clang-tidy cannot read from g++) for the compile commands; nothing is compiled.
#   tools/tidy.sh                 every source the desktop build compiles (half an hour of CPU)
#   tools/tidy.sh --changed       those changed since the branch left main (or, on main, in the
#                                 last commit), committed or not: what tools/test.sh checks
#   tools/tidy.sh FILE...         the files given
# Prints the findings; exits non-zero when clang-tidy reports any.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TS_TIDY_BUILD_DIR:-$root/build-tidy}"
# Configured each time (a few seconds), so sources added since are in its compile database.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DTS_PCH=OFF -DTS_BUILD_BENCH=OFF >/dev/null
tidy="$(command -v clang-tidy || command -v clang-tidy-14 || true)"
if [ -z "$tidy" ]; then
  echo "tidy: clang-tidy is not installed (tools/setup.sh installs it)" >&2
  exit 2
fi
# Our sources the desktop build compiles, as its compile database lists them: the page's own
# sources (*/web/) and the JNI bridge are compiled for other targets with other headers, so they
# are not checked against the desktop's flags.
compiled() {
  comm -12 \
    <(git ls-files 'src/*.cpp' 'tools/*.cpp' 'gameserver/*.cpp' | sort) \
    <(python3 -c 'import json,os,sys; root=sys.argv[1]; print("\n".join(sorted({os.path.relpath(e["file"], root) for e in json.load(open(sys.argv[2]))})))' \
        "$root" "$build/compile_commands.json" | sort)
}
if [ "${1:-}" = "--changed" ]; then
  cd "$root"
  base="$(git merge-base HEAD main 2>/dev/null || true)"
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then base="$(git rev-parse -q --verify HEAD~1 || true)"; fi
  [ -n "$base" ] || { echo "tidy: no earlier commit to compare with"; exit 0; }
  mapfile -t files < <(comm -12 <(git diff --name-only --diff-filter=d "$base" | sort -u) <(compiled))
  if [ "${#files[@]}" -eq 0 ]; then
    echo "tidy: no changed source to check"
    exit 0
  fi
elif [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(cd "$root" && compiled)
fi
jobs="${TS_TIDY_JOBS:-4}"
cd "$root"
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null | tee /tmp/tidy.$$.log
found=$(grep -c 'warning:\|error:' /tmp/tidy.$$.log || true)
rm -f /tmp/tidy.$$.log
echo "tidy: $found findings"
[ "$found" -eq 0 ]
