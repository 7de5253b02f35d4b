#!/usr/bin/env bash
# Installs what is missing, builds the Hub with the development catalog key, and runs
# every test. Run as root on a fresh Debian 12 machine (apt-get installs the packages).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_HUB_BUILD:-$root/build}"

"$root/tools/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_HUB_DEV_KEY=ON -DVORN_HUB_WERROR=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure --timeout 300
