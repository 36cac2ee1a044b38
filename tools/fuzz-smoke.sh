#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed number of inputs, starting from its seed
# corpus fuzz/corpus/<name>/ (real answers, saves and reports of realistic sizes), so the targets
# keep building and the readers keep surviving what they are fed. Inputs that libFuzzer finds go
# to a scratch folder, never into the committed corpus.
#
#   tools/fuzz-smoke.sh BUILD_DIR [RUNS]
#
# RUNS (or $FUZZ_RUNS) sets the inputs of every target; without it each target runs its own
# number below, chosen so that all of them together take under a minute (a target that runs the
# whole start-up per input gets fewer inputs). A new target gets 20000.
#
# A fuzz build (the test script's sanitizer build is one): cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release
#   -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DTS_BUILD_FUZZ=ON
#   -DTS_BUILD_TESTS=OFF -DTS_BUILD_BENCH=OFF
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:?usage: tools/fuzz-smoke.sh BUILD_DIR [RUNS]}
RUNS=${2:-${FUZZ_RUNS:-}}
declare -A RUNS_OF=([identity_answer]=20000 [platform_reports]=10000 [server_answer]=5000 [save_files]=3000)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
found=0
for bin in "$BUILD"/bin/fuzz_*; do
  [ -x "$bin" ] || continue
  found=1
  name=${bin##*/fuzz_}
  seeds=fuzz/corpus/$name
  mkdir -p "$scratch/$name"
  log="$scratch/$name.log"
  runs=${RUNS:-${RUNS_OF[$name]:-20000}}
  # -seed fixes the run (the same inputs every time); -max_len lets inputs grow past the seeds.
  if "$bin" -runs="$runs" -seed=1 -max_len=65536 -print_final_stats=1 "$scratch/$name" \
       $( [ -d "$seeds" ] && echo "$seeds" ) >"$log" 2>&1; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$name: ${execs:-?} inputs, no failure"
  else
    echo "fuzz_$name: FAILED" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done
if [ "$found" = 0 ]; then
  echo "fuzz-smoke: no fuzz targets in $BUILD/bin" >&2
  exit 1
fi
exit $status
