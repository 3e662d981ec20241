#!/usr/bin/env bash
# Installs what is missing and builds into build/: the named targets (e.g. nimbara), or
# everything when none are named.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNIMBARA_WERROR="${NIMBARA_WERROR:-OFF}" >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build -j2 --target "$@"
else
    cmake --build build -j2
fi
