#!/usr/bin/env bash
# Makes the Hub's setup file, VORN-AUDIO-Hub-Setup-<version>: a stripped Release build of
# the Hub under the name that makes it install itself for the user who runs it.
#
#   tools/make-setup.sh             # with the maker's catalog key (what users get)
#   tools/make-setup.sh --dev-key   # with this machine's development key, to try it
#                                   # against the demo's maker server
#
# The build and the setup file go to build-setup (or $VORN_SETUP_BUILD).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_SETUP_BUILD:-$root/build-setup}"

dev_key=OFF
case "${1:-}" in
    "") ;;
    --dev-key) dev_key=ON ;;
    *) echo "usage: $0 [--dev-key]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_HUB_DEV_KEY="$dev_key" \
    -DVORN_HUB_TESTS=OFF -DVORN_HUB_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target vorn-audio-hub

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n "$version" ]] || { echo "The project's version isn't in $build/CMakeCache.txt" >&2; exit 1; }

setup="$build/VORN-AUDIO-Hub-Setup-$version"
# Written beside its final name and renamed, so a setup file is never half there.
cp "$build/VORN AUDIO Hub" "$setup.partial"
strip --strip-all "$setup.partial"
chmod 0755 "$setup.partial"
mv -f "$setup.partial" "$setup"

echo "$setup"
echo "  $(stat -c %s "$setup") bytes, SHA-256 $(sha256sum "$setup" | cut -d' ' -f1)"
if [[ "$dev_key" == ON ]]; then
    echo "  accepts catalogs signed with $build/dev-key/catalog-signing-key.pem, not the maker's"
fi
