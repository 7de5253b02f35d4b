# Sourced by the scripts that take files from Debian's archive without touching the
# system's own apt sources: a private apt configuration in a folder of the caller's,
# pointed at the mirror those sources already name.

# Every archive address the system's own sources name, in either file format.
system_archive_uris() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] && awk 'tolower($1)=="uris:" { for (i = 2; i <= NF; i++) print $i }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] && awk '$1=="deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; break } }' "$file"
    done
    return 0
}

# The first Debian mirror named by the system's own sources.
debian_mirror() {
    local uri
    uri=$(system_archive_uris | grep -v -- '-security' | head -n 1 || true)
    echo "${uri%/}"
}

# debian_mirror, or a message and a failure when the system's sources name none.
require_debian_mirror() {
    local mirror
    mirror=$(debian_mirror)
    [[ -n "$mirror" ]] || { echo "$(basename "$0"): no Debian mirror found in the system's apt sources" >&2; return 1; }
    echo "$mirror"
}

# The security archive named by the system's own sources; empty when they name none.
debian_security_mirror() {
    local uri
    uri=$(system_archive_uris | grep -- '-security' | head -n 1 || true)
    echo "${uri%/}"
}

# private_apt WORK_FOLDER LINE...: writes the sources lines into a private apt setup under
# WORK_FOLDER, reads their indexes, and leaves the options that use it in `apt_options`.
private_apt() {
    local work="$1"
    shift
    mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/etc"
    printf '%s\n' "$@" > "$work/etc/sources.list"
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
    apt-get "${apt_options[@]}" -qq update
}

# Where fetched sources and built libraries are kept: outside the clone, so that every
# build and every fresh clone on this machine reuses them.
dependency_cache() {
    if [[ -n "${VORN_HUB_DEPS:-}" ]]; then
        echo "$VORN_HUB_DEPS"
    elif [[ $(id -u) -eq 0 ]]; then
        echo /var/cache/vorn-audio-hub
    else
        echo "$HOME/.cache/vorn-audio-hub"
    fi
}
