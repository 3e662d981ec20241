#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 60), each starting from its
# checked-in seed corpus under tests/fuzz/corpus/; new inputs go to scratch folders, so the
# seeds stay as they are.
# - The libFuzzer targets, built with clang (libFuzzer, AddressSanitizer,
#   UndefinedBehaviorSanitizer) into build-fuzz/. A finding stops the script with the target's
#   report, the input that caused it kept as build-fuzz/<target>-crash-*.
# - The AFL++ target VolumeLoad, the whole opening of files (tests/fuzz/VolumeLoadFuzz.cpp),
#   built with afl-g++ and both sanitizers into build-afl/: the toolkit's headers take only
#   GCC. (afl-g++-fast, the GCC plugin of Debian 12's afl++, refuses the archive's GCC: it was
#   built for 12.2.0-14, the compiler is 12.2.0-14+deb12u1. afl-g++ instruments the compiler's
#   assembler output instead.) Any crash or hang it saves fails the script; the inputs are kept
#   in build-afl/VolumeLoad-findings/default/crashes and .../hangs, and
#   `build-afl/tests/fuzz/fuzz-VolumeLoad <input>` shows the report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNIMBARA_FUZZ=ON -DNIMBARA_WERROR="${NIMBARA_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j2
export AFL_QUIET=1 # afl-g++'s banner on every file
CC=afl-gcc CXX=afl-g++ cmake -S . -B build-afl -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNIMBARA_AFL=ON -DNIMBARA_WERROR="${NIMBARA_WERROR:-OFF}" >/dev/null
cmake --build build-afl -j2 --target fuzz-VolumeLoad
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in Dat Tff ScanSamples DicomHeader DicomRle NiftiHeader; do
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

echo "- Fuzzing VolumeLoad for $seconds s (AFL++)"
findings=build-afl/VolumeLoad-findings
rm -rf "$findings"
mkdir -p "$scratch/VolumeLoad-files"
# The sanitizers abort on their first report, as afl-fuzz expects; a header may announce more
# than can be had, and the readers take a failed allocation as a refusal. No stack is kept for
# allocations: afl-fuzz's own LSAN_OPTIONS would unwind every one the slow way, the run's
# speed would be a third, and a saved input shows the whole report when run by hand. The
# target's files go to the scratch folder (TMPDIR), so a crash leaves nothing behind. A
# reader's child process that runs long is a hang (-t, milliseconds); its own limit is minutes.
status=0
TMPDIR="$scratch/VolumeLoad-files" AFL_NO_UI=1 AFL_NO_AFFINITY=1 \
    ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1:malloc_context_size=0 \
    LSAN_OPTIONS=symbolize=0 UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0 \
    afl-fuzz -V "$seconds" -m none -t 5000 -i tests/fuzz/corpus/VolumeLoad -o "$findings" \
    -x tests/fuzz/VolumeLoad.dict -- build-afl/tests/fuzz/fuzz-VolumeLoad @@ \
    >"$scratch/VolumeLoad.log" 2>&1 || status=$?
stats=$findings/default/fuzzer_stats
if [ "$status" -ne 0 ] || [ ! -f "$stats" ]; then
    tail -n 40 "$scratch/VolumeLoad.log"
    echo "+ afl-fuzz did not run"
    exit 1
fi
grep -E '^(execs_done|execs_per_sec|corpus_count|saved_crashes|saved_hangs) ' "$stats"
found=$(find "$findings/default/crashes" "$findings/default/hangs" -type f -name 'id:*' | sort)
if [ -n "$found" ]; then
    echo "$found"
    echo "+ fuzz-VolumeLoad found a fault"
    exit 1
fi
