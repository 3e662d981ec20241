#!/usr/bin/env bash
# Installs the Debian packages Nimbara needs to build, run and test, skipping those already
# present. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
    g++ make cmake pkg-config
    freeglut3-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dri
    libdevil-dev libinih-dev libimgui-dev libgtk-3-dev libinsighttoolkit5-dev
    libgdcm-dev libgdcm-tools dcm2niix zlib1g-dev nlohmann-json3-dev python3-pydicom python3-numpy
    python3-nibabel
    libgtest-dev libgmock-dev clang libclang-rt-14-dev clang-format afl++
    libx11-dev xvfb xauth xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "- Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
