#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the console and its tests with clang under AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer in build-sanitized/, apart from the
# normal build, and runs every test headless. A finding fails its test with
# the sanitizer's report. Installs clang and its runtime when missing.
# Slower than scripts/test.sh (a build of its own); not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(clang libclang-rt-14-dev cmake ninja-build ccache qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite socat
  fonts-liberation libqt6svg6)
scripts/install-missing.sh "${packages[@]}"

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
nice cmake --build build-sanitized -j2

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-sanitized --output-on-failure -j2 --timeout 600
