#!/usr/bin/env bash
# Installs what the console needs (Debian 12; as root or through sudo), then
# configures and builds it in build/. Quiet when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite socat fonts-liberation)
# The window icon is SVG; help2man writes the manual pages from --help.
packages+=(libqt6svg6 help2man)
scripts/install-missing.sh "${packages[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
