#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the console and starts it; extra arguments go to the console
# (default: --emulate, so it works with no switcher attached).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the console needs: the tests and the simulator wait for scripts/test.sh.
MATRIX_BUILD_TARGETS=matrix-console scripts/build.sh
[ $# -gt 0 ] || set -- --emulate
exec build/app/matrix-console "$@"
