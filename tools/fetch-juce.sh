#!/usr/bin/env bash
# Fetches the JUCE 8 module sources from Debian 13's juce-modules-source-data package
# through a private apt configuration: the system's own apt sources stay untouched, and
# the mirror is the one those sources already name. The result lives outside the clone
# so that every build and every fresh clone on this machine reuses it.
set -euo pipefail

wanted_upstream="8.0.6"
source "$(dirname "${BASH_SOURCE[0]}")/lib/debian-archive.sh"
target="$(dependency_cache)/juce-$wanted_upstream"
stamp="$target/.fetched"

if [[ -f "$stamp" && -d "$target/modules/juce_core" ]]; then
    exit 0
fi

mirror=$(require_debian_mirror)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "Fetching the JUCE module sources (Debian trixie, juce-modules-source-data)..."
private_apt "$work" "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror trixie main"
version=$(apt-cache "${apt_options[@]}" policy juce-modules-source-data | awk '/Candidate:/ { print $2 }')
if [[ "$version" != "$wanted_upstream"* ]]; then
    echo "fetch-juce: expected JUCE $wanted_upstream, the mirror offers '$version'" >&2
    exit 1
fi
(cd "$work" && apt-get "${apt_options[@]}" -qq download "juce-modules-source-data=$version")

mkdir -p "$work/extract"
dpkg-deb -x "$work"/juce-modules-source-data_*.deb "$work/extract"

rm -rf "$target"
mkdir -p "$target"
cp -a "$work/extract/usr/share/juce/modules" "$target/modules"
echo "$version" > "$stamp"
echo "JUCE $version is in $target/modules"
