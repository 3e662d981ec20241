#!/usr/bin/env bash
# Installs what is missing, builds, writes the default phantom when absent, and starts the
# viewer on it. Extra arguments go to nimbara.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
[ -f data/phantom.dat ] || { mkdir -p data && build/nimbara-phantom data/phantom.dat 128; }
cd build
exec ./nimbara -datafile ../data/phantom.dat "$@"
