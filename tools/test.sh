#!/usr/bin/env bash
# Installs what is missing, builds the Hub with the development catalog key, and runs
# every test. Run as root on a fresh Debian 12 machine (apt-get installs the packages).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_HUB_BUILD:-$root/build}"

"$root/tools/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_HUB_DEV_KEY=ON -DVORN_HUB_WERROR=ON
cmake --build "$build" -j "$(nproc)"
# Tests that make windows need a display with a window manager: without one they get a
# virtual one. The end-to-end tests start their own either way.
export VORN_E2E_OWN_DISPLAY=1
"$root/tools/with-desktop.sh" ctest --test-dir "$build" --output-on-failure --timeout 300
