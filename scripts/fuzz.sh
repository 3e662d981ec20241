#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each for the given number of seconds (default 60), starting from its
# checked-in seed corpus under tests/fuzz/corpus/. New inputs go to a scratch folder, so the
# seeds stay as they are. A finding stops the script with the target's report, the input that
# caused it kept as build-fuzz/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNIMBARA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in Dat Tff ScanSamples DicomHeader NiftiHeader; do
    echo "- Fuzzing $target for $seconds s"
    mkdir -p "$scratch/$target"
    status=0
    "build-fuzz/tests/fuzz/fuzz-$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/$target-" "$scratch/$target" "tests/fuzz/corpus/$target" \
        >"$scratch/$target.log" 2>&1 || status=$?
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$scratch/$target.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$scratch/$target.log"
        echo "+ fuzz-$target found a fault"
        exit 1
    fi
done
