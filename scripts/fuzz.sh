#!/usr/bin/env bash
# Fuzzes the reply path (line assembly, fixed replies, structured parser and
# dispatch) with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [SECONDS]     run for SECONDS (default 600) on one core
#
# Builds in build-fuzz/ with clang (installs clang and its runtime when
# missing), apart from the normal build. The seed corpus is
# fuzz/corpus/reply_path; what the fuzzer finds on the way is kept in
# build-fuzz/corpus. An input that crashes is written to fuzz/crashes/: fix
# the fault and commit the input, and tst_reply_corpus replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"

packages=(clang libclang-rt-14-dev cmake ninja-build qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite)
scripts/install-missing.sh "${packages[@]}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMATRIX_BUILD_FUZZ=ON -DMATRIX_BUILD_TESTS=OFF >/dev/null
nice cmake --build build-fuzz -j2 --target fuzz_reply_path

mkdir -p build-fuzz/corpus fuzz/crashes
export QT_QPA_PLATFORM=offscreen
# One core, at low priority, so that builds beside it keep going.
exec nice -n 10 build-fuzz/fuzz/fuzz_reply_path \
  -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
  -artifact_prefix=fuzz/crashes/ \
  build-fuzz/corpus fuzz/corpus/reply_path
