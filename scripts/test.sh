#!/usr/bin/env bash
# Builds everything (plug-in, standalone, tests, benchmarks) and runs the whole
# test suite through CTest, under a virtual display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"

"$root/scripts/setup.sh" --tests

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=ON > /dev/null
cmake --build "$build" --config Release -j "$(nproc)"
[[ -f "$build/CTestTestfile.cmake" ]] || { echo "The test suite was not configured (GoogleTest or Google Benchmark missing)."; exit 1; }

cd "$build"
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure -j "$(nproc)" "$@"
