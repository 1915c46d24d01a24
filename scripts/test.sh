#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the layers, builds the console (and the benchmark programs, so that they keep building)
# and runs every test headless through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
# Folders are layers: a file may include only from the layers its folder's
# library declares, and the layers may not form a circle. Cheap, so first.
scripts/install-missing.sh python3
python3 scripts/check-layers.py
# Every source file names its licence.
scripts/spdx.sh --check
scripts/build.sh -DMATRIX_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
