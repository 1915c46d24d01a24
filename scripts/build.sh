#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the console needs (Debian 12; as root or through sudo), then
# configures and builds it in build/. Quiet when everything is already there.
# Arguments go to CMake's configure step (-DMATRIX_BUILD_BENCH=ON, ...);
# MATRIX_BUILD_DIR and MATRIX_BUILD_TYPE choose another build folder and type;
# MATRIX_BUILD_TARGETS (space-separated) builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite socat fonts-liberation libbenchmark-dev)
# The window icon is SVG; help2man writes the manual pages from --help.
packages+=(libqt6svg6 help2man)
# The installed-layout test validates the menu entry and AppStream metadata
# and tries the bash completion.
packages+=(desktop-file-utils appstream bash-completion)
scripts/install-missing.sh "${packages[@]}"

build_dir="${MATRIX_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${MATRIX_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
targets=()
for target in ${MATRIX_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build_dir" -j2 "${targets[@]}"
