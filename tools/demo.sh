#!/usr/bin/env bash
# Builds the Hub and the demo content, starts the maker server on loopback and points
# the Hub at it. Run as root on a fresh Debian 12 machine (apt-get installs the packages).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VORN_HUB_BUILD:-$root/build}"
port="${VORN_DEMO_PORT:-8470}"

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_HUB_DEV_KEY=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

"$build/bin/vorn-maker-server" --root "$build/demo-site" --key "$build/dev-key/catalog-signing-key.pem" \
    --port "$port" > "$build/maker-server.out" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT

for _ in $(seq 100); do
    grep -q "listening on" "$build/maker-server.out" 2>/dev/null && break
    sleep 0.1
done
base=$(sed -n 's/^listening on //p' "$build/maker-server.out")
[[ -n "$base" ]] || { echo "The maker server didn't start" >&2; exit 1; }

echo "The maker server serves the signed catalog at $base/hub/catalog.json"
echo "  (with its signature, pictures and packages under $base/hub/)"
echo
"$build/VORN AUDIO Hub" --catalog "$base/hub/catalog.json"

if [[ -t 0 ]]; then
    echo
    echo "The maker server keeps running at $base; press Enter to stop it."
    read -r _
fi
