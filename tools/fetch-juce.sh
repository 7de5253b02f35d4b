#!/usr/bin/env bash
# Fetches the JUCE 8 module sources from Debian 13's juce-modules-source-data package
# through a private apt configuration: the system's own apt sources stay untouched, and
# the mirror is the one those sources already name. The result lives outside the clone
# so that every build and every fresh clone on this machine reuses it.
set -euo pipefail

wanted_upstream="8.0.6"
cache_root="${VORN_HUB_DEPS:-}"
if [[ -z "$cache_root" ]]; then
    if [[ $(id -u) -eq 0 ]]; then cache_root=/var/cache/vorn-audio-hub; else cache_root="$HOME/.cache/vorn-audio-hub"; fi
fi
target="$cache_root/juce-$wanted_upstream"
stamp="$target/.fetched"

if [[ -f "$stamp" && -d "$target/modules/juce_core" ]]; then
    exit 0
fi

# The first Debian mirror named by the system's own sources, in either file format.
find_mirror() {
    local file uri
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        uri=$(awk 'tolower($1)=="uris:" { for (i = 2; i <= NF; i++) print $i }' "$file" | grep -v -- '-security' | head -n 1 || true)
        [[ -n "$uri" ]] && { echo "$uri"; return; }
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        uri=$(awk '$1=="deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' "$file" | grep -v -- '-security' | head -n 1 || true)
        [[ -n "$uri" ]] && { echo "$uri"; return; }
    done
}

mirror=$(find_mirror)
if [[ -z "$mirror" ]]; then
    echo "fetch-juce: no Debian mirror found in the system's apt sources" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/etc"
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} trixie main" > "$work/etc/sources.list"

apt_options=(
    -o "Dir::Etc::sourcelist=$work/etc/sources.list"
    -o "Dir::Etc::sourceparts=/dev/null"
    -o "Dir::State::Lists=$work/lists"
    -o "Dir::Cache=$work/cache"
    -o "Dir::Cache::archives=$work/cache/archives"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Debug::NoLocking=1"
    -o "Acquire::Languages=none"
)

echo "Fetching the JUCE module sources (Debian trixie, juce-modules-source-data)..."
apt-get "${apt_options[@]}" -qq update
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
