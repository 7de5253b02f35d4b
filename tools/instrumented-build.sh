#!/usr/bin/env bash
# Builds TARGET... in the instrumented build folder (build-checked, or $VORN_HUB_CHECKED_BUILD),
# configuring it first when needed: clang 14 with the address and undefined-behaviour checks
# and libFuzzer's coverage on everything, JUCE, the project and the tests alike. One build
# serves both the sanitized test runs (tools/sanitize.sh asan) and the fuzz targets
# (tools/fuzz.sh), so a fresh machine compiles JUCE instrumented once, not twice.
#
#   tools/instrumented-build.sh TARGET...
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_HUB_CHECKED_BUILD:-$root/build-checked}"

if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang-14 CXX=clang++-14 nice -n 15 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DVORN_HUB_FUZZ=ON -DVORN_HUB_TESTS=ON -DVORN_HUB_BENCHMARKS=OFF -DVORN_HUB_DEV_KEY=ON \
        -DVORN_HUB_WERROR=ON >/dev/null
fi
nice -n 15 cmake --build "$build" -j "$(nproc)" --target "$@"
