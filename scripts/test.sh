#!/usr/bin/env bash
# Builds the console (and the benchmark programs, so that they keep building)
# and runs every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh -DMATRIX_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
