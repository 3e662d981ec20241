#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the unit, GL and end-to-end tests there (under Xvfb when there is no display). The first
# report ends the run. Leaks are reported but for those tests/sanitizer-leaks.supp names, except
# at the exit of a process that had a GL window (GL and end-to-end tests): by then Mesa has
# unloaded its driver, and what the driver keeps can no longer be told from anything else.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBARA_SANITIZE=ON \
    -DNIMBARA_WERROR="${NIMBARA_WERROR:-OFF}" >/dev/null
cmake --build build-asan -j2
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer-leaks.supp:print_suppressions=0"
cd build-asan
run() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s '-screen 0 1280x1024x24' "$@"
    fi
}
run ctest --output-on-failure -L unit
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" run ctest --output-on-failure -LE unit
