#!/usr/bin/env bash
# Installs what is missing, builds the viewer and the phantom generator (not the tests), writes
# the default phantom when absent, and starts the viewer on it. Extra arguments go to nimbara.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh nimbara nimbara-phantom
[ -f data/phantom.dat ] || { mkdir -p data && build/nimbara-phantom data/phantom.dat 128; }
if [ -z "${DISPLAY:-}" ]; then
    echo "No X display (DISPLAY is not set): the viewer needs one. On a machine without a" >&2
    echo "screen, start it under Xvfb: xvfb-run -a -s '-screen 0 1280x1024x24' bash scripts/run.sh" >&2
    exit 1
fi
# Screenshots go to the working directory: build/, out of the repository's way.
cd build
exec ./nimbara -datafile ../data/phantom.dat "$@"
