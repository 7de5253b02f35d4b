#!/usr/bin/env bash
# Installs what the Hub needs to build, test and run its demo on Debian 12, then fetches
# the JUCE module sources. Safe to run again: it only installs what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

packages=(
    build-essential cmake ninja-build pkgconf ccache git
    debian-archive-keyring ca-certificates
    libssl-dev openssl zlib1g-dev
    libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    fonts-dejavu-core fonts-inter
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    xvfb x11-utils xauth openbox wmctrl
    zip unzip debootstrap pkexec polkitd dbus-daemon dbus-bin util-linux xdg-utils desktop-file-utils python3
    chromium chromium-driver
    clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "These packages are missing; run this script as root to install them:" >&2
        echo "  ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$here/fetch-juce.sh"
"$here/build-bundled-libs.sh"
