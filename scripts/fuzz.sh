#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fuzzes the console's readers with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, one target after the other.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target SECONDS (default 600) on one core
#
# Builds in build-fuzz/ with clang (installs clang and its runtime when
# missing), apart from the normal build. Target NAME is fuzz/NAME.cpp; its
# seed corpus is fuzz/corpus/NAME, what the fuzzer finds on the way is kept
# in build-fuzz/corpus/NAME. An input that crashes or breaks the target's
# rule is written to fuzz/crashes/NAME/: fix the fault and commit the input,
# and tst_fuzz_corpus replays it from then on. Prints the runs per target.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true

# Adding a target: its harness fuzz/NAME.cpp, its line here and in tst_fuzz_corpus.
targets=(
  reply_path
  profile_file
  command_reader
  command_log
  port_names_file
  routing_file
)
if [ $# -gt 0 ]; then targets=("$@"); fi

packages=(clang libclang-rt-14-dev cmake ninja-build qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite)
scripts/install-missing.sh "${packages[@]}"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMATRIX_BUILD_FUZZ=ON -DMATRIX_BUILD_TESTS=OFF >/dev/null
build_targets=()
for target in "${targets[@]}"; do build_targets+=(--target "fuzz_$target"); done
nice cmake --build build-fuzz -j2 "${build_targets[@]}"

export QT_QPA_PLATFORM=offscreen
summary=()
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target" "fuzz/crashes/$target" "fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  # One core, at low priority, so that builds beside it keep going.
  status=0
  nice -n 10 "build-fuzz/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
    -artifact_prefix="fuzz/crashes/$target/" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>&1 | tee "$log" | grep -E "^(#[0-9]+ +DONE|==|SUMMARY)" || true
  status=${PIPESTATUS[0]}
  runs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo 0)
  summary+=("$target: $runs runs, exit $status")
done
printf '%s\n' "${summary[@]}"
