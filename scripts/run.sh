#!/usr/bin/env bash
# Builds the console and starts it; extra arguments go to the console
# (default: --emulate, so it works with no switcher attached).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
[ $# -gt 0 ] || set -- --emulate
exec build/app/matrix-console "$@"
