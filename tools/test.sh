#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests twice (an optimised build, and a clang
# build under AddressSanitizer + UndefinedBehaviorSanitizer that also makes the fuzz targets) and
# the browser page, runs every test with CTest and each fuzz target for a fixed number of inputs
# from its seed corpus.
# It keeps its own build folders (build-test/release, build-test/sanitize), so the reader's build/
# is neither reconfigured nor rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests
JOBS=${JOBS:-$(nproc)}

echo "== format =="
# The sources follow .clang-format (tools/format.sh rewrites them); a difference fails the run
# at the end, after every test has had its say.
format_status=0
tools/format.sh --check || format_status=1

echo "== tidy (the changed sources) =="
# clang-tidy over the sources changed since the branch left main: the whole tree takes half an
# hour of processor time (tools/tidy.sh with no arguments), the files of a change a minute or so.
# A finding fails the run at the end, as the format does.
tidy_status=0
tools/tidy.sh --changed || tidy_status=1
REL=build-test/release
ASAN=build-test/sanitize

echo "== release build =="
# Optimised without debug information, and the sanitizer build with line tables only: the
# debug information of a full -g costs a good part of the compile time.
# The game's libraries and the test programs a few files per translation unit: a clean build
# reads and compiles the common headers (gtest's and the JSON library's templates among them)
# once per batch instead of once per file.
# The tests' own code at -O1 (the game stays at -O3): it needs no more, and compiles quicker.
cmake -S . -B "$REL" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTS_UNITY_TESTS=ON -DTS_UNITY_LIBS=ON -DTS_TEST_OPT=-O1 >/dev/null
cmake --build "$REL" -j "$JOBS"

echo "== browser build =="
# The page the browser tests play (build-web/); its compiler cache is kept between runs.
time tools/web/build.sh

echo "== sanitizer and fuzz build =="
# One clang build serves the tests under the sanitizers and the libFuzzer targets (the fuzzer's
# coverage instrumentation costs the tests little), so the game is compiled twice, not three
# times. The game lightly optimised with line tables (quicker tests and fuzz runs, readable
# reports); the tests' own code unoptimised, which halves the time spent compiling it.
cmake -S . -B "$ASAN" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DTS_SANITIZE=ON -DTS_BUILD_FUZZ=ON -DTS_BUILD_BENCH=OFF \
  -DTS_UNITY_TESTS=ON -DTS_UNITY_LIBS=ON -DTS_TEST_OPT=-O0 >/dev/null
cmake --build "$ASAN" -j "$JOBS"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
echo "== tests (sanitizers) =="
ctest --test-dir "$ASAN" --output-on-failure -j "$JOBS" --timeout 600 || status=1
echo "== tests (release) =="
ctest --test-dir "$REL" --output-on-failure -j "$JOBS" --timeout 600 || status=1
echo "== fuzz runs (a fixed number of inputs each, from fuzz/corpus) =="
tools/fuzz-smoke.sh "$ASAN" || status=1
[ $format_status -eq 0 ] || status=1
[ $tidy_status -eq 0 ] || status=1
exit $status
